#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/ShellRegistration.h"
#include "support/TempDir.h"

namespace {

class ShellRegistrationTest : public ::testing::Test {
  protected:
    CShellFolders Folders() const {
        return {QString::fromStdString(dir.file("data")),
                QString::fromStdString(dir.file("config")),
                {QString::fromStdString(dir.file("sys"))},
                {QString::fromStdString(dir.file("xdg"))}};
    }
    std::string Read(const std::string& name) const { return qvtest::readFile(dir.file(name)); }

    qvtest::TempDir dir;
};

TEST_F(ShellRegistrationTest, WritesTheDesktopEntryTheMimeTypeAndTheIcon) {
    RegisterShellFileTypes("/opt/my apps/quorvane", Folders());
    const std::string entry = Read("data/applications/quorvane.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/my apps/quorvane\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=model/vrml;"), std::string::npos);
    const std::string mime = Read("data/mime/packages/quorvane-vrml.xml");
    for (const char* glob : {"*.wrl\"", "*.wrz\"", "*.wrl.gz\""}) {
        EXPECT_NE(mime.find(glob), std::string::npos) << glob;
    }
    EXPECT_TRUE(QFile::exists(
        QString::fromStdString(dir.file("data/icons/hicolor/48x48/apps/quorvane.png"))));
}

TEST_F(ShellRegistrationTest, TheDesktopDatabasesAreUpToDateWhenItReturns) {
    // Nothing the registration starts goes on writing after it (into a
    // folder that may be gone by then).
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty() ||
        QStandardPaths::findExecutable("update-desktop-database").isEmpty()) {
        GTEST_SKIP() << "the desktop database tools are not installed";
    }
    RegisterShellFileTypes("/usr/bin/quorvane", Folders());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file("data/mime/mime.cache"))));
    EXPECT_TRUE(
        QFile::exists(QString::fromStdString(dir.file("data/applications/mimeinfo.cache"))));
}

TEST_F(ShellRegistrationTest, TakesTheTypeOnlyWhileNoOtherApplicationHoldsIt) {
    struct Case {
        const char* name;
        const char* listFile;  // the list that exists before, or null
        const char* before;
        const char* userListAfter;  // config/mimeapps.list afterwards
    };
    const std::vector<Case> cases = {
        {"nobody holds it", nullptr, "", "[Default Applications]\nmodel/vrml=quorvane.desktop;\n"},
        {"other entries are kept", "config/mimeapps.list",
         "[Added Associations]\ntext/plain=ed.desktop;\n[Default "
         "Applications]\nimage/png=v.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n[Default Applications]\n"
         "model/vrml=quorvane.desktop;\nimage/png=v.desktop;\n"},
        {"the user chose another", "config/mimeapps.list",
         "[Default Applications]\nmodel/vrml=other.desktop;\n",
         "[Default Applications]\nmodel/vrml=other.desktop;\n"},
        {"the system's default is another", "sys/applications/defaults.list",
         "[Default Applications]\nmodel/vrml=system.desktop\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(dir.path())).removeRecursively();
        QDir().mkpath(QString::fromStdString(dir.path()));
        if (c.listFile != nullptr) {
            dir.write(c.listFile, c.before);
        }
        RegisterShellFileTypes("/usr/bin/quorvane", Folders());
        EXPECT_EQ(Read("config/mimeapps.list"), c.userListAfter);
        RegisterShellFileTypes("/usr/bin/quorvane", Folders());  // every start: no change
        EXPECT_EQ(Read("config/mimeapps.list"), c.userListAfter);
    }
}

TEST(ShellQuotingTest, ExecArgumentsAreQuotedForTheDesktopEntry) {
    EXPECT_EQ(QuoteExecArgument("/a b/q"), "\"/a b/q\"");
    EXPECT_EQ(QuoteExecArgument("/a$b\"c`d"), R"("/a\\$b\\"c\\`d")");
    EXPECT_EQ(QuoteExecArgument(R"(/a\b)"), R"("/a\\\\b")");
    EXPECT_EQ(QuoteExecArgument("/100%"), "\"/100%%\"");
}

}  // namespace
