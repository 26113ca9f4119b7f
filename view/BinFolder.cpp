#include "view/BinFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "view/AppSettings.h"
#include "view/DataFolders.h"

namespace {

constexpr char kOldBinSuffix[] = "/bin";
constexpr char kHistoryFileName[] = "/history.txt";
constexpr char kSharedBinFiles[] = "textures/";

bool Exists(const std::string& path) {
    return QFile::exists(QString::fromStdString(path));
}

// Earlier versions kept the history beside the executable; the first start
// that finds no history in the data folder copies it from there.
void CarryOverHistory(const std::string& path) {
    const std::string old =
        QCoreApplication::applicationDirPath().toStdString() + kOldBinSuffix + kHistoryFileName;
    if (!Exists(path) && Exists(old)) {
        QFile::copy(QString::fromStdString(old), QString::fromStdString(path));
    }
}

}  // namespace

std::string GetBinFolder() {
    return ReadSettingText(kSettingBinFolder, UserDataFolder());
}

std::string GetHistoryFilePath() {
    const std::string set = ReadSettingText(kSettingBinFolder, std::string());
    if (!set.empty()) {
        QDir().mkdir(QString::fromStdString(set));
        return set + kHistoryFileName;
    }
    const std::string folder = UserDataFolder();
    QDir().mkpath(QString::fromStdString(folder));
    const std::string path = folder + kHistoryFileName;
    CarryOverHistory(path);
    return path;
}

std::string FindBinFile(const std::string& binFolder, const std::string& name) {
    const std::string own = binFolder + "/" + name;
    if (Exists(own)) {
        return own;
    }
    const std::string shipped = FindSharedData(kSharedBinFiles + name);
    return shipped.empty() ? own : shipped;
}
