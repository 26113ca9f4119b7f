#pragma once
// Registers the document type for this user on request (--register-desktop,
// for a program run from its build folder; an installed program brings its
// own files and writes none): a desktop entry, the model/vrml MIME package
// (*.wrl, *.wrz, *.wrl.gz) and an icon; and Quorvane as the type's default
// only while no other application handles the type.
#include <QString>
#include <QStringList>

class QTextStream;

struct CShellFolders {
    QString dataHome;        // ~/.local/share
    QString configHome;      // ~/.config
    QStringList dataDirs;    // /usr/local/share, /usr/share
    QStringList configDirs;  // /etc/xdg

    static CShellFolders FromEnvironment();
};

constexpr char kDesktopFileName[] = "com.vexora.Quorvane.desktop";
constexpr char kVrmlMimeType[] = "model/vrml";

// What RegisterShellFileTypes wrote, for the user to read.
struct CShellRegistration {
    QStringList written;
    bool madeDefault = false;  // Quorvane is the type's default afterwards
};

CShellRegistration RegisterShellFileTypes(const QString& executable, const CShellFolders& folders);

// True when the program runs from an installed layout: its desktop entry
// lies in the share folder beside the executable's folder.
bool IsInstalledProgram(const QString& executable);
// The --register-desktop command: registers the program at executable and
// says what it did on out, or that an installed program needs nothing.
int RunRegisterDesktop(const QString& executable, const CShellFolders& folders, QTextStream& out);

// The desktop entry named as model/vrml's default in the first list that
// names one (user lists first, then the system's); empty when none does.
QString CurrentVrmlDefault(const CShellFolders& folders);
// The desktop entries other than Quorvane's that list model/vrml (or its
// old name) among their types, in any applications folder.
QStringList OtherVrmlHandlers(const CShellFolders& folders);
// Desktop-entry quoting of a program path for the Exec key.
QString QuoteExecArgument(const QString& path);
