#include "view/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr char kUserFolder[] = "/Quorvane";
constexpr char kSharedFolder[] = "/quorvane";
constexpr char kBesideProgram[] = "/../share";

}  // namespace

std::string UserDataFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + kUserFolder)
        .toStdString();
}

std::vector<std::string> SharedDataFolders() {
    QStringList folders{
        QDir::cleanPath(QCoreApplication::applicationDirPath() + kBesideProgram + kSharedFolder)};
    for (const QString& base :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir::cleanPath(base + kSharedFolder);
        if (!folders.contains(folder)) {
            folders << folder;
        }
    }
    std::vector<std::string> result;
    for (const QString& folder : folders) {
        result.push_back(folder.toStdString());
    }
    return result;
}

std::string FindSharedData(const std::string& relative) {
    for (const std::string& folder : SharedDataFolders()) {
        const std::string path = folder + "/" + relative;
        if (QFileInfo::exists(QString::fromStdString(path))) {
            return path;
        }
    }
    return {};
}
