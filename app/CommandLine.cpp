#include "app/CommandLine.h"

#include <QRegularExpression>

#ifndef QV_VERSION
#define QV_VERSION "0.0.0"
#endif

namespace {

using Shell = CCommandLineInfo::Shell;

constexpr int kMaxCaptureSide = 16384;
constexpr char kHelp[] =
    "Usage: quorvane [FILE]\n"
    "       quorvane --capture-to OUT.png [--size WxH] WORLD\n"
    "\n"
    "A 3D web browser for VRML97 worlds.\n"
    "\n"
    "  FILE                 a world file (.wrl) to open\n"
    "  --capture-to OUT.png load WORLD, draw one frame from its viewpoint and\n"
    "                       write it to OUT.png (or a .bmp bitmap) without\n"
    "                       showing a window\n"
    "  --size WxH           size of the captured image (default 800x600)\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Exit status of the capture: 0 written, 2 the world could not be loaded,\n"
    "3 the image could not be written.\n";
constexpr char kVersionPrefix[] = "Quorvane ";
constexpr char kUnknownOption[] = "unknown option: ";
constexpr char kMissingValue[] = "missing value after ";
constexpr char kBadSize[] = "bad size (expected WxH, for instance 800x600): ";
constexpr char kExtraArgument[] = "more than one file given: ";
constexpr char kSizeWithoutCapture[] = "--size needs --capture-to";
constexpr char kCaptureWithoutWorld[] = "--capture-to needs a WORLD";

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

// The final check of what was given together.
CCommandLineInfo Finish(CCommandLineInfo info, bool sizeGiven) {
    const bool capture = !info.m_strCaptureTo.empty();
    if (sizeGiven && !capture) {
        return Failed(kSizeWithoutCapture);
    }
    if (capture && info.m_strFileName.empty()) {
        return Failed(kCaptureWithoutWorld);
    }
    if (capture) {
        info.m_nShellCommand = Shell::Capture;
    } else if (!info.m_strFileName.empty()) {
        info.m_nShellCommand = Shell::FileOpen;
    }
    return info;
}

}  // namespace

CCommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CCommandLineInfo info;
    bool sizeGiven = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (arg == "--help" || arg == "-h") {
            info.m_nShellCommand = Shell::Help;
            return info;
        }
        if (arg == "--version") {
            info.m_nShellCommand = Shell::Version;
            return info;
        }
        if (arg == "--capture-to" || arg == "--size") {
            if (!hasValue) {
                return Failed(kMissingValue + arg.toStdString());
            }
            const QString value = arguments[++i];
            if (arg == "--capture-to") {
                info.m_strCaptureTo = value.toStdString();
            } else if (!ParseSize(value, &info.m_captureSize)) {
                return Failed(kBadSize + value.toStdString());
            } else {
                sizeGiven = true;
            }
        } else if (arg.startsWith("--")) {
            return Failed(kUnknownOption + arg.toStdString());
        } else if (!info.m_strFileName.empty()) {
            return Failed(kExtraArgument + arg.toStdString());
        } else {
            info.m_strFileName = arg.toStdString();
        }
    }
    return Finish(info, sizeGiven);
}

std::string HelpText() {
    return kHelp;
}

std::string VersionText() {
    return std::string(kVersionPrefix) + QV_VERSION + "\n";
}
