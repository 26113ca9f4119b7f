#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#ifndef QV_VERSION
#define QV_VERSION "0.0.0"
#endif

namespace {

using Shell = CCommandLineInfo::Shell;

constexpr int kMaxCaptureSide = 16384;
constexpr char kHelp[] =
    "Usage: quorvane [WORLD...]\n"
    "       quorvane --capture-to OUT.png [--size WxH] WORLD\n"
    "       quorvane --register-desktop\n"
    "\n"
    "A 3D web browser for VRML97 worlds.\n"
    "\n"
    "  WORLD                a world to open: a file (.wrl, .wrz, .wrl.gz), a\n"
    "                       file: URL or an http: or https: address; a window\n"
    "                       already open takes the worlds\n"
    "  --capture-to OUT.png load WORLD, draw one frame from its viewpoint and\n"
    "                       write it to OUT.png (or a .bmp bitmap) without\n"
    "                       showing a window\n"
    "  --size WxH           size of the captured image (default 800x600)\n"
    "  --register-desktop   for a program run from its build folder: add its\n"
    "                       desktop entry, file type and icon for this user\n"
    "  -h, --help           show this text\n"
    "  -v, --version        show the version\n"
    "\n"
    "Exit status of the capture: 0 written, 2 the world could not be loaded,\n"
    "3 the image could not be written.\n";
constexpr char kVersionPrefix[] = "Quorvane ";
constexpr char kBadSize[] = "bad size (expected WxH, for instance 800x600): ";
constexpr char kBadAddress[] = "only files and http, https and file addresses open: ";
constexpr char kSizeWithoutCapture[] = "--size needs --capture-to";
constexpr char kCaptureWithoutWorld[] = "--capture-to needs a WORLD";
constexpr char kCaptureOneWorld[] = "--capture-to takes one WORLD";
constexpr char kRegisterAlone[] = "--register-desktop takes no WORLD";

const char* const kWebSchemes[] = {"http", "https"};

CCommandLineInfo Failed(const std::string& why) {
    CCommandLineInfo info;
    info.m_nShellCommand = Shell::Error;
    info.m_strError = why;
    return info;
}

bool ParseSize(const QString& text, QSize* size) {
    static const QRegularExpression pattern("^([0-9]{1,5})x([0-9]{1,5})$");
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const int w = match.captured(1).toInt();
    const int h = match.captured(2).toInt();
    if (w < 1 || h < 1 || w > kMaxCaptureSide || h > kMaxCaptureSide) {
        return false;
    }
    *size = QSize(w, h);
    return true;
}

struct Options {
    QCommandLineOption help{QStringList{"h", "help"}};
    QCommandLineOption version{QStringList{"v", "version"}};
    QCommandLineOption captureTo{"capture-to", {}, "OUT"};
    QCommandLineOption size{"size", {}, "WxH"};
    QCommandLineOption registerDesktop{"register-desktop"};
};

// The capture: one world, a size only with it.
CCommandLineInfo Capture(CCommandLineInfo info, const QCommandLineParser& parser,
                         const Options& o) {
    if (info.m_worlds.empty()) {
        return Failed(kCaptureWithoutWorld);
    }
    if (info.m_worlds.size() > 1) {
        return Failed(kCaptureOneWorld);
    }
    info.m_strCaptureTo = parser.value(o.captureTo).toStdString();
    if (parser.isSet(o.size) && !ParseSize(parser.value(o.size), &info.m_captureSize)) {
        return Failed(kBadSize + parser.value(o.size).toStdString());
    }
    info.m_nShellCommand = Shell::Capture;
    return info;
}

}  // namespace

std::string WorldFromArgument(const QString& argument) {
    const QUrl url = QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (url.isLocalFile()) {
        return argument.startsWith("file:", Qt::CaseInsensitive) ? url.toLocalFile().toStdString()
                                                                 : argument.toStdString();
    }
    for (const char* scheme : kWebSchemes) {
        if (url.isValid() && url.scheme() == scheme) {
            return url.toString(QUrl::FullyEncoded).toStdString();
        }
    }
    return {};
}

bool IsWebAddress(const std::string& world) {
    const QUrl url(QString::fromStdString(world));
    for (const char* scheme : kWebSchemes) {
        if (url.scheme() == scheme && !url.host().isEmpty()) {
            return true;
        }
    }
    return false;
}

CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    const Options o;
    QCommandLineParser parser;
    parser.addOptions({o.help, o.version, o.captureTo, o.size, o.registerDesktop});
    if (!parser.parse(arguments)) {
        return Failed(parser.errorText().toStdString());
    }
    CCommandLineInfo info;
    if (parser.isSet(o.help)) {
        info.m_nShellCommand = Shell::Help;
        return info;
    }
    if (parser.isSet(o.version)) {
        info.m_nShellCommand = Shell::Version;
        return info;
    }
    for (const QString& argument : parser.positionalArguments()) {
        const std::string world = WorldFromArgument(argument);
        if (world.empty()) {
            return Failed(kBadAddress + argument.toStdString());
        }
        info.m_worlds.push_back(world);
    }
    if (!info.m_worlds.empty()) {
        info.m_strFileName = info.m_worlds.front();
    }
    if (parser.isSet(o.captureTo)) {
        return Capture(info, parser, o);
    }
    if (parser.isSet(o.size)) {
        return Failed(kSizeWithoutCapture);
    }
    if (parser.isSet(o.registerDesktop)) {
        if (!info.m_worlds.empty()) {
            return Failed(kRegisterAlone);
        }
        info.m_nShellCommand = Shell::RegisterDesktop;
        return info;
    }
    if (!info.m_worlds.empty()) {
        info.m_nShellCommand = Shell::FileOpen;
    }
    return info;
}

std::string HelpText() {
    return kHelp;
}

std::string VersionText() {
    return std::string(kVersionPrefix) + QV_VERSION + "\n";
}
