#include "app/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include "app/ButtonImages.h"

namespace {

constexpr char kDesktopTemplate[] = ":/res/quorvane.desktop.in";
constexpr char kMimeXml[] = ":/res/quorvane-vrml.xml";
constexpr char kMimePackage[] = "/mime/packages/quorvane-vrml.xml";
constexpr char kApplications[] = "/applications";
constexpr char kIconPath[] = "/icons/hicolor/48x48/apps/quorvane.png";
constexpr char kMimeAppsList[] = "mimeapps.list";
constexpr char kDefaultsList[] = "defaults.list";
constexpr char kDefaultSection[] = "[Default Applications]";
constexpr char kExecPlaceholder[] = "@EXEC@";
constexpr int kIconSize = 48;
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

// model/vrml's value in the [Default Applications] section of one list.
QString DefaultIn(const QString& listPath) {
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    bool inSection = false;
    const QString key = QString(kVrmlMimeType) + "=";
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inSection = line == kDefaultSection;
        } else if (inSection && line.startsWith(key)) {
            return line.mid(key.size()).section(';', 0, 0).trimmed();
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

// Adds "model/vrml=quorvane.desktop;" to the user's list, keeping the rest.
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

QByteArray DesktopEntry(const QString& executable) {
    QByteArray text = ReadResource(kDesktopTemplate);
    text.replace(kExecPlaceholder, QuoteExecArgument(executable).toUtf8());
    return text;
}

void WriteIcon(const QString& path) {
    if (!QFile::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        AppIconPixmap(kIconSize).save(path, "PNG");
    }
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
        const QString holder = DefaultIn(list);
        if (!holder.isEmpty()) {
            return holder;
        }
    }
    return {};
}

void RegisterShellFileTypes(const QString& executable, const CShellFolders& folders) {
    const QString applications = folders.dataHome + kApplications;
    const bool entryChanged =
        WriteIfChanged(applications + "/" + kDesktopFileName, DesktopEntry(executable));
    if (WriteIfChanged(folders.dataHome + kMimePackage, ReadResource(kMimeXml))) {
        RunToolIfPresent("update-mime-database", folders.dataHome + "/mime");
    }
    WriteIcon(folders.dataHome + kIconPath);
    if (CurrentVrmlDefault(folders).isEmpty()) {
        ClaimVrmlDefault(folders);
    }
    if (entryChanged) {
        RunToolIfPresent("update-desktop-database", applications);
    }
}
