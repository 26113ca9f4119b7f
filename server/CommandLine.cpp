#include "server/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <charconv>

#include "server/WorldServer.h"

namespace worlds {
namespace {

constexpr const char* kUnknown = "unexpected argument: ";
constexpr const char* kBadPort = "port must be a number from 0 to 65535: ";

std::optional<int> parsePort(const std::string& text) {
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    const QCommandLineOption root("root", {}, "FOLDER");
    const QCommandLineOption address("address", {}, "ADDRESS");
    const QCommandLineOption port("port", {}, "PORT");
    QCommandLineParser parser;
    parser.addOptions({help, version, root, address, port});
    QStringList arguments{QString()};  // the program's name
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    CommandLine cl;
    if (!parser.parse(arguments)) {
        cl.error = parser.errorText().toStdString();
        return cl;
    }
    if (!parser.positionalArguments().isEmpty()) {
        cl.error = kUnknown + parser.positionalArguments().front().toStdString();
        return cl;
    }
    cl.help = parser.isSet(help);
    cl.version = parser.isSet(version);
    if (parser.isSet(root)) {
        cl.root = parser.value(root).toStdString();
    }
    if (parser.isSet(address)) {
        cl.address = parser.value(address).toStdString();
    }
    if (parser.isSet(port)) {
        cl.port = parsePort(parser.value(port).toStdString());
        if (!cl.port) {
            cl.error = kBadPort + parser.value(port).toStdString();
        }
    }
    return cl;
}

std::string usageText(const std::string& program) {
    return "Usage: " + program +
           " [--root FOLDER] [--address ADDRESS] [--port PORT]\n"
           "Serves a folder of VRML worlds and the world search over HTTP.\n\n"
           "  --root FOLDER      folder to serve (default: the bundled worlds)\n"
           "  --address ADDRESS  address to listen on (default: " +
           kDefaultAddress +
           ")\n"
           "  --port PORT        port to listen on, 0 for any free one (default: " +
           std::to_string(kDefaultPort) +
           ")\n"
           "  -h, --help         show this text\n"
           "  -v, --version      show the version\n\n"
           "The settings server/root, server/address and server/port of\n"
           "~/.config/Vexora/Quorvane.ini (the browser's settings file) are used\n"
           "when an option is not given. Each request is logged on standard error.\n";
}

}  // namespace worlds
