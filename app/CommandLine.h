#pragma once
// The command line: no argument, a file to open, --help, --version, or the
// batch capture "--capture-to OUT.png [--size WxH] WORLD".
#include <QSize>
#include <QStringList>
#include <string>

struct CCommandLineInfo {
    enum class Shell { FileNew, FileOpen, Help, Version, Capture, Error };
    Shell m_nShellCommand = Shell::FileNew;
    std::string m_strFileName;  // the file to open, or the world to capture
    std::string m_strCaptureTo;
    QSize m_captureSize{800, 600};
    std::string m_strError;  // why the command line is wrong
};

// arguments[0] is the program.
CCommandLineInfo ParseCommandLine(const QStringList& arguments);

std::string HelpText();
std::string VersionText();
