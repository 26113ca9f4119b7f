#include "app/SiblingStarts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {

constexpr char kProc[] = "/proc";

// When the process started, in clock ticks since boot; -1 when unknown.
long long StartTicks(const QString& pid) {
    QFile stat(QString(kProc) + "/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // "pid (name) state ...": the name may hold anything, so count after its ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTimeAfterName = 19;  // field 22 of the whole line
    return fields.size() > kStartTimeAfterName ? fields[kStartTimeAfterName].toLongLong() : -1;
}

// The settings folder the process's environment gives (as the program
// finds its own: XDG_CONFIG_HOME, else ~/.config).
QString ConfigFolderOf(const QString& pid) {
    QFile environ(QString(kProc) + "/" + pid + "/environ");
    if (!environ.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString home, config;
    for (const QByteArray& entry : environ.readAll().split('\0')) {
        if (entry.startsWith("XDG_CONFIG_HOME=")) {
            config = QString::fromLocal8Bit(entry.mid(16));
        } else if (entry.startsWith("HOME=")) {
            home = QString::fromLocal8Bit(entry.mid(5));
        }
    }
    return QDir::cleanPath(config.isEmpty() ? home + "/.config" : config);
}

}  // namespace

std::vector<long long> SiblingStarts(int windowMs) {
    const QString self = QString::number(::getpid());
    const QString executable = QFileInfo(QString(kProc) + "/self/exe").symLinkTarget();
    const long long started = StartTicks(self);
    const QString config = ConfigFolderOf(self);
    const long long window = static_cast<long long>(windowMs) * ::sysconf(_SC_CLK_TCK) / 1000;
    std::vector<long long> siblings;
    if (executable.isEmpty() || started < 0) {
        return siblings;
    }
    const QStringList entries = QDir(kProc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool number = false;
        const long long id = pid.toLongLong(&number);
        if (!number || pid == self) {
            continue;
        }
        struct stat info {};
        const QByteArray folder = (QString(kProc) + "/" + pid).toLocal8Bit();
        if (::stat(folder.constData(), &info) != 0 || info.st_uid != ::getuid() ||
            QFileInfo(QString(kProc) + "/" + pid + "/exe").symLinkTarget() != executable) {
            continue;
        }
        const long long theirs = StartTicks(pid);
        if (theirs >= 0 && std::llabs(theirs - started) <= window &&
            ConfigFolderOf(pid) == config) {
            siblings.push_back(id);
        }
    }
    return siblings;
}
