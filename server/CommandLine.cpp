#include "server/CommandLine.h"

#include <charconv>

#include "server/WorldServer.h"

namespace worlds {
namespace {

constexpr const char* kUnknown = "unknown option: ";
constexpr const char* kNoValue = "missing value for ";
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

// Stores one option's value; false with an error for a bad one.
bool apply(CommandLine& cl, const std::string& name, const std::string& value) {
    if (name == "--root") {
        cl.root = value;
    } else if (name == "--address") {
        cl.address = value;
    } else if (const auto port = parsePort(value)) {
        cl.port = port;
    } else {
        cl.error = kBadPort + value;
        return false;
    }
    return true;
}

bool takesValue(const std::string& name) {
    return name == "--root" || name == "--address" || name == "--port";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
            continue;
        }
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (!takesValue(name)) {
            cl.error = kUnknown + arg;
            return cl;
        }
        if (eq == std::string::npos && i + 1 >= args.size()) {
            cl.error = kNoValue + name;
            return cl;
        }
        const std::string value = eq != std::string::npos ? arg.substr(eq + 1) : args[++i];
        if (!apply(cl, name, value)) {
            return cl;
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
           "  --help             show this text\n\n"
           "Settings server/root, server/address and server/port of Vexora/Quorvane\n"
           "are used when an option is not given. Each request is logged on\n"
           "standard error.\n";
}

}  // namespace worlds
