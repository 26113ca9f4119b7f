// The bin folder in the user's data folder, the history carried over from
// beside the executable, and the shipped files found after the user's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdlib>
#include <memory>

#include "support/TempDir.h"
#include "support/UserFolders.h"
#include "view/AppSettings.h"
#include "view/BinFolder.h"
#include "view/DataFolders.h"

namespace {

class BinFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qvtest::IsolateUserFolders();
        OpenAppSettings()->remove(kSettingBinFolder);
        m_dataHome = std::getenv("XDG_DATA_HOME");
        setenv("XDG_DATA_HOME", dir.file("home/.local/share").c_str(), 1);
    }
    void TearDown() override { setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1); }
    void PointBinFolderAt(const std::string& path) {
        OpenAppSettings()->setValue(kSettingBinFolder, QString::fromStdString(path));
    }
    static bool Exists(const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
    }
    // Where earlier versions kept the history.
    static std::string OldHistory() {
        return QCoreApplication::applicationDirPath().toStdString() + "/bin/history.txt";
    }

    qvtest::TempDir dir;
    std::string m_dataHome;
};

TEST_F(BinFolderTest, IsTheUsersDataFolderUnlessASettingMovesIt) {
    const std::string data = dir.file("home/.local/share/Quorvane");
    EXPECT_EQ(UserDataFolder(), data);
    EXPECT_EQ(GetBinFolder(), data);
    EXPECT_FALSE(Exists(data));  // GetBinFolder creates nothing
    // A home without any data folder yet: the history path makes it.
    EXPECT_EQ(GetHistoryFilePath(), data + "/history.txt");
    EXPECT_TRUE(Exists(data));

    PointBinFolderAt(dir.file("elsewhere"));
    EXPECT_EQ(GetBinFolder(), dir.file("elsewhere"));
    EXPECT_EQ(GetHistoryFilePath(), dir.file("elsewhere") + "/history.txt");
    EXPECT_TRUE(Exists(dir.file("elsewhere")));
    dir.write("elsewhere/keep.txt", "x");
    GetHistoryFilePath();  // an existing folder is left as it is
    EXPECT_EQ(qvtest::readFile(dir.file("elsewhere/keep.txt")), "x");
    // A set folder is made, its missing parents are not.
    PointBinFolderAt(dir.file("no/parent/bin"));
    EXPECT_EQ(GetHistoryFilePath(), dir.file("no/parent/bin") + "/history.txt");
    EXPECT_FALSE(Exists(dir.file("no")));
}

TEST_F(BinFolderTest, TheHistoryBesideTheExecutableIsCarriedOverOnce) {
    QDir().mkpath(
        QString::fromStdString(QCoreApplication::applicationDirPath().toStdString() + "/bin"));
    const std::string old = "http://a/1.wrl\r\nhttp://b/2.wrl";
    QFile file(QString::fromStdString(OldHistory()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old.data(), static_cast<qint64>(old.size()));
    file.close();
    const std::unique_ptr<QFile, void (*)(QFile*)> removed(&file, [](QFile* f) { f->remove(); });
    const std::string path = GetHistoryFilePath();
    EXPECT_EQ(path, dir.file("home/.local/share/Quorvane/history.txt"));
    EXPECT_EQ(qvtest::readFile(path), old);
    EXPECT_EQ(qvtest::readFile(OldHistory()), old);  // nothing lost there either
    // Once the data folder has its own, the old file is read no more.
    dir.write("home/.local/share/Quorvane/history.txt", "http://c/3.wrl");
    GetHistoryFilePath();
    EXPECT_EQ(qvtest::readFile(path), "http://c/3.wrl");
    // A bin folder set by the setting keeps its own history.
    PointBinFolderAt(dir.file("set"));
    EXPECT_FALSE(Exists(GetHistoryFilePath()));
}

TEST_F(BinFolderTest, TheUsersFilesComeFirstThenTheShippedOnes) {
    const std::string bin = dir.file("bin");
    const std::string shipped = FindSharedData("textures/groundmud.jpg");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(shipped, QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                       "/../share/quorvane/textures/groundmud.jpg")
                           .toStdString());
    EXPECT_EQ(FindBinFile(bin, "groundmud.jpg"), shipped);
    dir.write("bin/groundmud.jpg", "mine");
    EXPECT_EQ(FindBinFile(bin, "groundmud.jpg"), bin + "/groundmud.jpg");
    // Files shipped nowhere are named in the bin folder.
    EXPECT_EQ(FindBinFile(bin, "light.wrl"), bin + "/light.wrl");
    // Then quorvane under each XDG data folder.
    dir.write("sys/quorvane/textures/light.wrl", "PointLight {}");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir.file("none") + ":" + dir.file("sys")));
    EXPECT_EQ(FindBinFile(bin, "light.wrl"), dir.file("sys/quorvane/textures/light.wrl"));
    qputenv("XDG_DATA_DIRS", dataDirs);
}

}  // namespace
