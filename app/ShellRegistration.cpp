#include "app/ShellRegistration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

constexpr char kDesktopTemplate[] = ":/res/com.vexora.Quorvane.desktop.in";
constexpr char kMimeXml[] = ":/res/quorvane-vrml.xml";
constexpr char kIconResource[] = ":/res/icons/quorvane-48.png";
constexpr char kMimePackage[] = "/mime/packages/quorvane-vrml.xml";
constexpr char kApplications[] = "/applications";
constexpr char kIconPath[] = "/icons/hicolor/48x48/apps/quorvane.png";
constexpr char kMimeAppsList[] = "mimeapps.list";
constexpr char kDefaultsList[] = "defaults.list";
constexpr char kDefaultSection[] = "[Default Applications]";
constexpr char kEntrySection[] = "[Desktop Entry]";
constexpr char kMimeTypeKey[] = "MimeType=";
constexpr char kOldVrmlMimeType[] = "x-world/x-vrml";
constexpr char kExecPlaceholder[] = "@EXEC@";
constexpr char kTryExecPlaceholder[] = "@TRYEXEC@";
constexpr char kInstalledEntry[] = "/../share/applications/";

constexpr char kInstalledNothingToDo[] =
    "quorvane: an installed program has its desktop entry already; nothing written.\n";
constexpr char kWrote[] = "Wrote ";
constexpr char kMadeDefault[] = "Quorvane opens VRML worlds by default now.\n";
constexpr char kKeptDefault[] =
    "Another application handles VRML worlds; it stays their default.\n";
constexpr int kToolTimeoutMs = 10000;

QString EnvOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList EnvListOr(const char* name, const QString& fallback) {
    return EnvOr(name, fallback).split(':', Qt::SkipEmptyParts);
}

QByteArray ReadResource(const char* path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes to path unless it holds them already; true when it wrote.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        return false;
    }
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Runs a desktop database tool when it is installed and waits for it (a
// fraction of a second), so nothing goes on writing after the registration.
void RunToolIfPresent(const char* tool, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {folder});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// The value of key= in the section of a desktop-style file.
QString ValueIn(const QString& path, const char* section, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    bool inSection = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inSection = line == section;
        } else if (inSection && line.startsWith(key)) {
            return line.mid(key.size()).trimmed();
        }
    }
    return {};
}

QStringList DefaultLists(const CShellFolders& folders) {
    QStringList lists{folders.configHome + "/" + kMimeAppsList};
    for (const QString& dir : folders.configDirs) {
        lists << dir + "/" + kMimeAppsList;
    }
    lists << folders.dataHome + kApplications + "/" + kMimeAppsList;
    for (const QString& dir : folders.dataDirs) {
        lists << dir + kApplications + "/" + kMimeAppsList
              << dir + kApplications + "/" + kDefaultsList;
    }
    return lists;
}

bool HandlesVrml(const QString& desktopFile) {
    const QStringList types =
        ValueIn(desktopFile, kEntrySection, kMimeTypeKey).split(';', Qt::SkipEmptyParts);
    return types.contains(kVrmlMimeType) || types.contains(kOldVrmlMimeType);
}

// Adds "model/vrml=<our entry>;" to the user's list, keeping the rest.
void ClaimVrmlDefault(const CShellFolders& folders) {
    const QString path = folders.configHome + "/" + kMimeAppsList;
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lines = QString::fromUtf8(file.readAll()).split('\n');
        file.close();
        while (!lines.isEmpty() && lines.back().isEmpty()) {
            lines.removeLast();
        }
    }
    const QString entry = QString(kVrmlMimeType) + "=" + kDesktopFileName + ";";
    const int section = lines.indexOf(kDefaultSection);
    if (section < 0) {
        lines << kDefaultSection << entry;
    } else {
        lines.insert(section + 1, entry);
    }
    WriteIfChanged(path, (lines.join('\n') + "\n").toUtf8());
}

// A desktop-entry string value: backslashes doubled.
QString EscapeStringValue(const QString& text) {
    QString escaped = text;
    return escaped.replace("\\", "\\\\");
}

QByteArray DesktopEntry(const QString& executable) {
    QByteArray text = ReadResource(kDesktopTemplate);
    text.replace(kExecPlaceholder, QuoteExecArgument(executable).toUtf8());
    text.replace(kTryExecPlaceholder, EscapeStringValue(executable).toUtf8());
    return text;
}

}  // namespace

CShellFolders CShellFolders::FromEnvironment() {
    const QString home = QDir::homePath();
    return {EnvOr("XDG_DATA_HOME", home + "/.local/share"),
            EnvOr("XDG_CONFIG_HOME", home + "/.config"),
            EnvListOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"),
            EnvListOr("XDG_CONFIG_DIRS", "/etc/xdg")};
}

// The Exec value is unescaped as a string first (a backslash doubles),
// then as a quoted argument (a backslash before " ` $ and itself).
QString QuoteExecArgument(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == '\\') {
            quoted += R"(\\\\)";
        } else if (c == '"' || c == '`' || c == '$') {
            quoted += QString(R"(\\)") + c;
        } else {
            quoted += c;
        }
    }
    quoted.replace("%", "%%");
    return "\"" + quoted + "\"";
}

QString CurrentVrmlDefault(const CShellFolders& folders) {
    for (const QString& list : DefaultLists(folders)) {
        const QString holder = ValueIn(list, kDefaultSection, QString(kVrmlMimeType) + "=")
                                   .section(';', 0, 0)
                                   .trimmed();
        if (!holder.isEmpty()) {
            return holder;
        }
    }
    return {};
}

QStringList OtherVrmlHandlers(const CShellFolders& folders) {
    QStringList handlers;
    for (const QString& base : QStringList{folders.dataHome} + folders.dataDirs) {
        const QString applications = base + kApplications;
        QDirIterator it(applications, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).fileName() != kDesktopFileName && HandlesVrml(path)) {
                handlers << path;
            }
        }
    }
    return handlers;
}

CShellRegistration RegisterShellFileTypes(const QString& executable, const CShellFolders& folders) {
    CShellRegistration done;
    const QString applications = folders.dataHome + kApplications;
    const QString entry = applications + "/" + kDesktopFileName;
    const QString mime = folders.dataHome + kMimePackage;
    const QString icon = folders.dataHome + kIconPath;
    const bool entryChanged = WriteIfChanged(entry, DesktopEntry(executable));
    if (WriteIfChanged(mime, ReadResource(kMimeXml))) {
        RunToolIfPresent("update-mime-database", folders.dataHome + "/mime");
    }
    WriteIfChanged(icon, ReadResource(kIconResource));
    done.written << entry << mime << icon;
    const QString current = CurrentVrmlDefault(folders);
    const bool nobodyHoldsIt = current.isEmpty() && OtherVrmlHandlers(folders).isEmpty();
    if (nobodyHoldsIt) {
        ClaimVrmlDefault(folders);
        done.written << folders.configHome + "/" + kMimeAppsList;
    }
    done.madeDefault = nobodyHoldsIt || current == kDesktopFileName;
    if (entryChanged) {
        RunToolIfPresent("update-desktop-database", applications);
    }
    return done;
}

bool IsInstalledProgram(const QString& executable) {
    const QString folder = QFileInfo(executable).absolutePath();
    return QFile::exists(QDir::cleanPath(folder + kInstalledEntry + kDesktopFileName));
}

int RunRegisterDesktop(const QString& executable, const CShellFolders& folders, QTextStream& out) {
    if (IsInstalledProgram(executable)) {
        out << kInstalledNothingToDo;
        return 0;
    }
    const CShellRegistration done = RegisterShellFileTypes(executable, folders);
    for (const QString& path : done.written) {
        out << kWrote << path << "\n";
    }
    out << (done.madeDefault ? kMadeDefault : kKeptDefault);
    return 0;
}
