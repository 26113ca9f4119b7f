#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "AppFixture.h"
#include "app/MainFrame.h"
#include "app/QuorvaneDoc.h"
#include "app/StatusBar.h"
#include "support/HttpTestServer.h"
#include "view/BinFolder.h"
#include "view/CommandIds.h"
#include "view/HistoryFile.h"

namespace apptest {
namespace {

constexpr char kControlMissing[] =
    "Error loading the VRML browser control\nPlease check your installation";

TEST_F(AppTest, StartsWithoutArgumentsToAnUntitledFrameWithAControlAndNoWorld) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Untitled - Quorvane");
    ASSERT_TRUE(View().m_pControl);
    EXPECT_EQ(View().m_pControl->GetUrl(), "");
    EXPECT_EQ(StatusText(), "Ready");
    EXPECT_TRUE(boxes.empty());
    // The first initial update fixed the history path and made the bin folder.
    EXPECT_EQ(g_strHistoryPath, dir.file("bin") + "/history.txt");
    EXPECT_TRUE(QDir(QString::fromStdString(dir.file("bin"))).exists());
    // A start writes nothing into the desktop's configuration.
    EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/applications"));
    EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list"));
}

TEST_F(AppTest, StartsWithAWorldAndLoadsItFromItsFullPath) {
    const std::string world = WriteWorld("box.wrl");
    QDir::setCurrent(QString::fromStdString(dir.path()));
    ASSERT_TRUE(Start({"box.wrl"}));
    EXPECT_TRUE(WaitForDocument(world));
    EXPECT_EQ(Frame().windowTitle().toStdString(), "box.wrl - Quorvane");
    EXPECT_NE(WaitForLoad().find(world), std::string::npos);
    EXPECT_EQ(app->RecentFiles().Files(), std::vector<std::string>{world});
    // File New leaves the world on screen; the control is told nothing.
    const std::string shown = View().m_pControl->GetUrl();
    Frame().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(View().m_pControl->GetUrl(), shown);
    EXPECT_EQ(app->GetDocument()->GetPathName(), "");
}

TEST_F(AppTest, AMissingFileOnTheCommandLineEndsTheProgramWithoutAFrame) {
    for (const char* argument : {"/no/such/world.wrl", "file:///no/such/world.wrl"}) {
        SCOPED_TRACE(argument);
        boxes.clear();
        EXPECT_FALSE(Start({argument}));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Cannot find this file."), std::string::npos);
        EXPECT_FALSE(Frame().isVisible());
    }
    const std::string folder = dir.file("bin");
    QDir().mkpath(QString::fromStdString(folder));
    boxes.clear();
    EXPECT_FALSE(Start({QString::fromStdString(folder)}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Access to " + folder + " was denied."});
}

TEST_F(AppTest, AWebAddressOnTheCommandLineLoadsIntoAnUntitledWindow) {
    qvtest::HttpTestServer server;
    server.on("/world.wrl", {200, "model/vrml", "#VRML V2.0 utf8\nShape { geometry Box {} }\n"});
    const std::string world = WriteWorld("box.wrl");
    ASSERT_TRUE(
        Start({QString::fromStdString(world), QString::fromStdString(server.url("/world.wrl"))}));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(boxes.empty());
    // The worlds open in order, each once the one before is shown; the
    // address is loaded, not taken as a file.
    EXPECT_TRUE(WaitFor([&] { return View().m_pControl->GetUrl() == server.url("/world.wrl"); }));
    EXPECT_EQ(WaitForLoad(), server.url("/world.wrl"));
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Untitled - Quorvane");
    EXPECT_EQ(app->RecentFiles().Files(), std::vector<std::string>{world});
    EXPECT_EQ(server.requestCount("/world.wrl"), 1);
}

TEST_F(AppTest, WithoutAControlTheMessageShowsAtEveryNewAndOpenAndNothingLoadsOrSaves) {
    ASSERT_TRUE(Start({}, StartNever));
    EXPECT_EQ(boxes, std::vector<std::string>{kControlMissing});
    Frame().OnCommand(ID_FILE_NEW);
    nextFileNames = {WriteWorld("a.wrl")};
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(View().m_pControl);
    View().LoadUrl("http://127.0.0.1:9/x.wrl");  // ignored

    boxes.clear();
    const std::string target = dir.file("saved.wrl");
    nextFileNames = {target};
    Frame().OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(boxes, std::vector<std::string>{"Failed to save document."});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
}

TEST_F(AppTest, HelpAndVersionPrintAndExit) {
    const QString program = QString(QV_OUTPUT_DIR) + "/quorvane";
    struct Case {
        QStringList arguments;
        int status;
        const char* shows;
    };
    for (const Case& c :
         {Case{{"--help"}, 0, "Usage: quorvane"}, Case{{"--version"}, 0, "Quorvane "},
          Case{{"--bogus"}, 1, "Unknown option"}}) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // No display at all: these need none.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(name);
        }
        process.setProcessEnvironment(env);
        process.start(program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), c.status);
        const QString output = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_TRUE(output.contains(c.shows)) << output.toStdString();
    }
}

}  // namespace
}  // namespace apptest
