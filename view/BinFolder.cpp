#include "view/BinFolder.h"

#include <QCoreApplication>
#include <QDir>

#include "view/AppSettings.h"

constexpr char kBinSuffix[] = "/bin";
constexpr char kHistoryFileName[] = "/history.txt";

std::string GetBinFolder() {
    const std::string beside = QCoreApplication::applicationDirPath().toStdString() + kBinSuffix;
    return ReadSettingText(kSettingBinFolder, beside);
}

std::string GetHistoryFilePath() {
    const std::string folder = GetBinFolder();
    QDir().mkdir(QString::fromStdString(folder));
    return folder + kHistoryFileName;
}
