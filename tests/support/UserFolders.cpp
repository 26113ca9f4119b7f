#include "support/UserFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace qvtest {

std::string IsolateUserFolders() {
    static QTemporaryDir root;
    static const bool done = [] {
        const std::string base = root.path().toStdString();
        for (const char* name : {"config", "data", "sysconfig", "sysdata"}) {
            QDir().mkpath(QString::fromStdString(base + "/" + name));
        }
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (base + "/sysconfig").c_str(), 1);
        setenv("XDG_DATA_DIRS", (base + "/sysdata").c_str(), 1);
        return true;
    }();
    (void)done;
    return root.path().toStdString();
}

}  // namespace qvtest
