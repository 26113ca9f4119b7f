#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTextStream>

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
    const std::string entry = Read("data/applications/com.vexora.Quorvane.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/my apps/quorvane\" %U\n"), std::string::npos);
    EXPECT_NE(entry.find("TryExec=/opt/my apps/quorvane\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=model/vrml;"), std::string::npos);
    const std::string mime = Read("data/mime/packages/quorvane-vrml.xml");
    for (const char* part :
         {"*.wrl\"", "*.wrz\"", "*.wrl.gz\"", "<alias type=\"x-world/x-vrml\""}) {
        EXPECT_NE(mime.find(part), std::string::npos) << part;
    }
    // The shared type keeps its own name in every language.
    EXPECT_EQ(mime.find("<comment"), std::string::npos);
    const QImage icon(
        QString::fromStdString(dir.file("data/icons/hicolor/48x48/apps/quorvane.png")));
    EXPECT_EQ(icon.size(), QSize(48, 48));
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
        const char* file;  // a file that exists before, or null
        const char* content;
        const char* userListAfter;  // config/mimeapps.list afterwards
    };
    const std::string claimed = "[Default Applications]\nmodel/vrml=com.vexora.Quorvane.desktop;\n";
    const std::vector<Case> cases = {
        {"nobody holds it", nullptr, "", claimed.c_str()},
        {"other entries are kept", "config/mimeapps.list",
         "[Added Associations]\ntext/plain=ed.desktop;\n[Default "
         "Applications]\nimage/png=v.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n[Default Applications]\n"
         "model/vrml=com.vexora.Quorvane.desktop;\nimage/png=v.desktop;\n"},
        {"the user chose another", "config/mimeapps.list",
         "[Default Applications]\nmodel/vrml=other.desktop;\n",
         "[Default Applications]\nmodel/vrml=other.desktop;\n"},
        {"the system's default is another", "sys/applications/defaults.list",
         "[Default Applications]\nmodel/vrml=system.desktop\n", ""},
        {"another installed browser handles it", "sys/applications/peer.desktop",
         "[Desktop Entry]\nType=Application\nName=Peer\nExec=peer %f\n"
         "MimeType=text/plain;model/vrml;\n",
         ""},
        {"another handles the old name", "data/applications/kde/old.desktop",
         "[Desktop Entry]\nName=Old\nMimeType=x-world/x-vrml;\n", ""},
        {"others of other types do not count", "sys/applications/ed.desktop",
         "[Desktop Entry]\nName=Ed\nMimeType=text/plain;\n[Desktop Action x]\n"
         "MimeType=model/vrml;\n",
         claimed.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(dir.path())).removeRecursively();
        QDir().mkpath(QString::fromStdString(dir.path()));
        if (c.file != nullptr) {
            dir.write(c.file, c.content);
        }
        const CShellRegistration first = RegisterShellFileTypes("/usr/bin/quorvane", Folders());
        EXPECT_EQ(Read("config/mimeapps.list"), c.userListAfter);
        EXPECT_EQ(first.madeDefault,
                  std::string(c.userListAfter).find("Quorvane") != std::string::npos);
        // Registered again: no change, and it says it is the default.
        const CShellRegistration again = RegisterShellFileTypes("/usr/bin/quorvane", Folders());
        EXPECT_EQ(Read("config/mimeapps.list"), c.userListAfter);
        EXPECT_EQ(again.madeDefault, first.madeDefault);
    }
}

TEST_F(ShellRegistrationTest, AnInstalledProgramWritesNothing) {
    dir.write("usr/share/applications/com.vexora.Quorvane.desktop", "[Desktop Entry]\n");
    const QString installed = QString::fromStdString(dir.file("usr/bin/quorvane"));
    const QString built = QString::fromStdString(dir.file("build/out/quorvane"));
    EXPECT_TRUE(IsInstalledProgram(installed));
    EXPECT_FALSE(IsInstalledProgram(built));
    QString said;
    QTextStream out(&said);
    EXPECT_EQ(RunRegisterDesktop(installed, Folders(), out), 0);
    out.flush();
    EXPECT_TRUE(said.contains("nothing written")) << said.toStdString();
    EXPECT_FALSE(QDir(QString::fromStdString(dir.file("data"))).exists());
    EXPECT_FALSE(QDir(QString::fromStdString(dir.file("config"))).exists());

    said.clear();
    EXPECT_EQ(RunRegisterDesktop(built, Folders(), out), 0);
    out.flush();
    EXPECT_TRUE(said.contains(
        QString::fromStdString(dir.file("data/applications/com.vexora.Quorvane.desktop"))))
        << said.toStdString();
    EXPECT_NE(Read("data/applications/com.vexora.Quorvane.desktop").find(built.toStdString()),
              std::string::npos);
}

TEST(ShellQuotingTest, ExecArgumentsAreQuotedForTheDesktopEntry) {
    EXPECT_EQ(QuoteExecArgument("/a b/q"), "\"/a b/q\"");
    EXPECT_EQ(QuoteExecArgument("/a$b\"c`d"), R"("/a\\$b\\"c\\`d")");
    EXPECT_EQ(QuoteExecArgument(R"(/a\b)"), R"("/a\\\\b")");
    EXPECT_EQ(QuoteExecArgument("/100%"), "\"/100%%\"");
}

}  // namespace
