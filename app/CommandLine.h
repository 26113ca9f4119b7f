#pragma once
// The command line: worlds to open (files, file: or web addresses), --help,
// --version, --register-desktop, or the batch capture
// "--capture-to OUT.png [--size WxH] WORLD".
#include <QSize>
#include <QStringList>
#include <string>
#include <vector>

struct CCommandLineInfo {
    enum class Shell { FileNew, FileOpen, Help, Version, Capture, RegisterDesktop, Error };
    Shell m_nShellCommand = Shell::FileNew;
    std::string m_strFileName;          // the first world to open, or the world to capture
    std::vector<std::string> m_worlds;  // every world to open, in order
    std::string m_strCaptureTo;
    QSize m_captureSize{800, 600};
    std::string m_strError;  // why the command line is wrong
};

// arguments[0] is the program. Needs no application object.
CCommandLineInfo ParseCommandLine(const QStringList& arguments);

// A world argument as the program opens it: a local file as given (a file:
// URL becomes its path), an http or https address in its full form; empty
// for an address of any other scheme.
std::string WorldFromArgument(const QString& argument);
// True for an http or https address.
bool IsWebAddress(const std::string& world);

std::string HelpText();
std::string VersionText();
