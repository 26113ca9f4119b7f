#include "support/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace qvtest {

namespace {

struct Folder {
    const char* variable;
    const char* path;  // inside the process's folder
};

constexpr Folder kHome[] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_CACHE_HOME", "home/.cache"},
    {"XDG_RUNTIME_DIR", "runtime"},
};
constexpr Folder kSystem[] = {
    {"XDG_CONFIG_DIRS", "sysconfig"},
    {"XDG_DATA_DIRS", "sysdata"},
};

const QTemporaryDir& processFolder() {
    static QTemporaryDir root(QDir::tempPath() + "/qvtest-XXXXXX");
    return root;
}

template <std::size_t N>
void pointAt(const Folder (&folders)[N]) {
    const std::string base = processFolder().path().toStdString();
    for (const Folder& folder : folders) {
        const std::string path = base + "/" + folder.path;
        QDir().mkpath(QString::fromStdString(path));
        setenv(folder.variable, path.c_str(), 1);
    }
}

}  // namespace

std::string IsolateHome() {
    static const bool done = [] {
        pointAt(kHome);
        QFile::setPermissions(processFolder().path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }();
    (void)done;
    return processFolder().path().toStdString();
}

std::string IsolateUserFolders() {
    IsolateHome();
    static const bool done = [] {
        pointAt(kSystem);
        return true;
    }();
    (void)done;
    return processFolder().path().toStdString();
}

}  // namespace qvtest
