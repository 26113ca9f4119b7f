#pragma once
// Registers the document type for this user at every start: a desktop
// entry, the model/vrml MIME type (*.wrl, *.wrz, *.wrl.gz) and, only while
// no other application holds the type, Quorvane as its default.
#include <QString>
#include <QStringList>

struct CShellFolders {
    QString dataHome;        // ~/.local/share
    QString configHome;      // ~/.config
    QStringList dataDirs;    // /usr/local/share, /usr/share
    QStringList configDirs;  // /etc/xdg

    static CShellFolders FromEnvironment();
};

constexpr char kDesktopFileName[] = "quorvane.desktop";
constexpr char kVrmlMimeType[] = "model/vrml";

void RegisterShellFileTypes(const QString& executable, const CShellFolders& folders);

// The desktop entry named as model/vrml's default in the first list that
// names one (user lists first, then the system's); empty when none does.
QString CurrentVrmlDefault(const CShellFolders& folders);
// Desktop-entry quoting of a program path for the Exec key.
QString QuoteExecArgument(const QString& path);
