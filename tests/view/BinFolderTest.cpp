#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "support/TempDir.h"
#include "support/UserFolders.h"
#include "view/AppSettings.h"
#include "view/BinFolder.h"

namespace {

class BinFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qvtest::IsolateUserFolders();
        OpenAppSettings()->remove(kSettingBinFolder);
    }
    void PointBinFolderAt(const std::string& path) {
        OpenAppSettings()->setValue(kSettingBinFolder, QString::fromStdString(path));
    }
    static bool Exists(const std::string& path) {
        return QDir(QString::fromStdString(path)).exists();
    }
    qvtest::TempDir dir;
};

TEST_F(BinFolderTest, IsTheExecutablesFolderFollowedByBinUnlessASettingMovesIt) {
    EXPECT_EQ(GetBinFolder(), QCoreApplication::applicationDirPath().toStdString() + "/bin");
    PointBinFolderAt(dir.file("elsewhere"));
    EXPECT_EQ(GetBinFolder(), dir.file("elsewhere"));
    EXPECT_FALSE(Exists(dir.file("elsewhere")));  // GetBinFolder creates nothing
}

TEST_F(BinFolderTest, TheHistoryPathCreatesTheBinFolderButNoMissingParent) {
    PointBinFolderAt(dir.file("bin"));
    EXPECT_EQ(GetHistoryFilePath(), dir.file("bin") + "/history.txt");
    EXPECT_TRUE(Exists(dir.file("bin")));
    dir.write("bin/keep.txt", "x");
    GetHistoryFilePath();  // an existing folder is left as it is
    EXPECT_EQ(qvtest::readFile(dir.file("bin/keep.txt")), "x");

    PointBinFolderAt(dir.file("no/parent/bin"));
    EXPECT_EQ(GetHistoryFilePath(), dir.file("no/parent/bin") + "/history.txt");
    EXPECT_FALSE(Exists(dir.file("no")));
}

}  // namespace
