// The saved camera's commands from their buttons, against the real control,
// a world server on a loopback port and a stand-in script interpreter.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <chrono>

#include "NavFixture.h"
#include "support/EventLoop.h"
#include "support/StandIn.h"
#include "view/AppSettings.h"
#include "view/CommandIds.h"
#include "view/DetachedProcess.h"
#include "view/HudOverlay.h"
#include "view/ModuleValues.h"
#include "view/QuorvaneView.h"
#include "view/RecordedViews.h"
#include "view/RememberView.h"
#include "view/SavedViewpoint.h"

namespace apptest {
namespace {

const vrml::ViewRecord kElsewhere{1.5f, 2.5f, 7.5f, 0, 1, 0, 0.75f};

void ExpectCameraAt(const vrml::ViewRecord& actual, const vrml::ViewRecord& expected) {
    const float a[] = {actual.posX,  actual.posY,  actual.posZ, actual.axisX,
                       actual.axisY, actual.axisZ, actual.angle};
    const float e[] = {expected.posX,  expected.posY,  expected.posZ, expected.axisX,
                       expected.axisY, expected.axisZ, expected.angle};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(a[i], e[i], 1e-4) << "field " << i;
    }
}

class ViewpointTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        ASSERT_TRUE(StartNav());
    }
    // A stand-in interpreter in folder: it writes its arguments, each ended
    // by a NUL, to a file beside it, then sleeps, so that nobody may wait.
    std::string StandIn(const std::string& folder) {
        m_argsFile = folder + "/args";
        const std::string path = folder + "/stand-in";
        qvtest::writeStandIn(path, m_argsFile);
        OpenAppSettings()->setValue(kSettingScriptInterpreter, QString::fromStdString(path));
        return path;
    }
    // What the stand-in was given last; waits for it to write.
    std::vector<std::string> ScriptArguments() {
        EXPECT_TRUE(
            qvtest::waitUntil([&] { return QFile::exists(QString::fromStdString(m_argsFile)); }));
        std::vector<std::string> args = qvtest::readArguments(m_argsFile);
        QFile::remove(QString::fromStdString(m_argsFile));
        return args;
    }

  private:
    std::string m_argsFile;
};

TEST_F(ViewpointTest, ShowLastViewpointBeforeAnyReadSendsZeros) {
    Load(Base() + "/box.wrl");
    Press(ID_SHOW_LAST_VIEWPOINT);
    EXPECT_EQ(View().GetWindowText(), "Last View");
    const vrml::ViewRecord camera = Browser().camera();
    EXPECT_EQ(camera.posX, 0);
    EXPECT_EQ(camera.posY, 0);
    EXPECT_EQ(camera.posZ, 0);
    EXPECT_EQ(camera.angle, 0);
}

TEST_F(ViewpointTest, RecordViewNamesFromView2AndShowLastViewpointReturnsThere) {
    Load(Base() + "/box.wrl");
    Browser().setCamera(kElsewhere);
    Press(ID_RECORD_VIEW);
    EXPECT_EQ(g_strViewName, "View_2");
    Press(ID_RECORD_VIEW);
    EXPECT_EQ(g_strViewName, "View_3");
    const auto names = Browser().viewpointNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "View_2"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "View_3"), names.end());

    Browser().setCamera({0, 0, 20, 0, 0, 1, 0});
    Press(ID_SHOW_LAST_VIEWPOINT);
    ExpectCameraAt(Browser().camera(), kElsewhere);
}

TEST_F(ViewpointTest, ReloadComesBackToTheCameraAtTheNextIdlePass) {
    const std::string file = dir.write("box.wrl", kBoxWorld);
    for (const std::string& url : {file, Base() + "/box.wrl"}) {
        SCOPED_TRACE(url);
        Load(url);
        g_strHudState = "n";
        Press(ID_HUD_DISPLAY);
        const NodeHandle added = g_pHudNode;
        Browser().setCamera(kElsewhere);
        loads.clear();
        Press(ID_RELOAD);
        EXPECT_EQ(g_strRestorePending, "yes");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0], url);
        WaitForLoad();
        RunIdle();
        EXPECT_EQ(g_strRestorePending, "");
        EXPECT_EQ(View().GetWindowText(), "Button Reload");
        ExpectCameraAt(Browser().camera(), kElsewhere);
        EXPECT_EQ(Browser().describeNode(added), "");  // the world anew, without the overlay
    }
    EXPECT_EQ(History(), "");
}

TEST_F(ViewpointTest, TheFirstIdlePassAfterStartUpPutsTheCameraAtTheSavedZerosOnce) {
    // StartNav ran the first idle pass; no world was loaded.
    EXPECT_EQ(g_strRestorePending, "");
    const vrml::ViewRecord camera = Browser().camera();
    EXPECT_FLOAT_EQ(camera.posX, 0.0f);
    EXPECT_FLOAT_EQ(camera.posY, 0.0f);
    EXPECT_FLOAT_EQ(camera.posZ, 0.0f);
    EXPECT_NEAR(camera.angle, 0.0f, 1e-6);
    Browser().setCamera(kElsewhere);
    RunIdle();
    ExpectCameraAt(Browser().camera(), kElsewhere);  // once only
}

TEST_F(ViewpointTest, ReloadArmedTwiceBeforeAnIdlePassRestoresOnceToTheLaterCamera) {
    Load(Base() + "/box.wrl");
    const vrml::ViewRecord later{-3.0f, 1.0f, 12.0f, 0, 1, 0, -0.5f};
    // The handler itself, twice: a press would run its update handler
    // (the restore) first.
    Browser().setCamera(kElsewhere);
    ASSERT_TRUE(View().OnCmdMsg(ID_RELOAD, CmdPhase::Execute, nullptr));
    Browser().setCamera(later);
    ASSERT_TRUE(View().OnCmdMsg(ID_RELOAD, CmdPhase::Execute, nullptr));
    EXPECT_EQ(g_strRestorePending, "yes");
    WaitForLoad();
    RunIdle();
    EXPECT_EQ(g_strRestorePending, "");
    ExpectCameraAt(Browser().camera(), later);
    Browser().setCamera(kElsewhere);
    RunIdle();
    ExpectCameraAt(Browser().camera(), kElsewhere);  // restored once
}

TEST_F(ViewpointTest, RememberViewStartsTheScriptAndTogglesTheLocalOverlay) {
    StandIn(dir.file("interp"));
    OpenAppSettings()->setValue(kSettingScriptsFolder, QString::fromStdString(dir.file("s")));
    dir.write("s/rgb.wrl", "#VRML V2.0 utf8\nShape { geometry Box { size 6 6 6 } }\n");
    Load(Base() + "/box.wrl");  // over the network: the overlay is a local file
    Browser().setCamera(kElsewhere);
    const auto start = std::chrono::steady_clock::now();
    Press(ID_REMEMBER_VIEW);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(g_strRgbHudState, "y");
    EXPECT_EQ(Browser().describeNode(g_pRgbHudNode), "Transform HUDVexora");
    ExpectCameraAt({g_savedViewpoint.posX, g_savedViewpoint.posY, g_savedViewpoint.posZ,
                    g_savedViewpoint.axisX, g_savedViewpoint.axisY, g_savedViewpoint.axisZ,
                    g_savedViewpoint.angle},
                   kElsewhere);
    EXPECT_EQ(ScriptArguments(), std::vector<std::string>{dir.file("s/do.pl")});
    WaitForLoad();
    EXPECT_EQ(Browser().boundingBox()[0], -3.0f);  // the overlay's file is in the world

    const NodeHandle first = g_pRgbHudNode;
    Press(ID_REMEMBER_VIEW);
    EXPECT_EQ(g_strRgbHudState, "n");
    EXPECT_EQ(Browser().describeNode(first), "");
    EXPECT_EQ(ScriptArguments(), std::vector<std::string>{dir.file("s/do.pl")});
}

TEST_F(ViewpointTest, HostileFolderNamesReachTheScriptAsOneArgument) {
    const std::vector<std::string> folders = {
        "with blank",    "semi;touch PWNED", "$(touch PWNED)", "quote\"d",
        "back\\slash\\", "line\nfeed",       "`touch PWNED`",
    };
    StandIn(dir.file("interp with blank"));
    Load(Base() + "/box.wrl");
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir.path()));  // where a shell would touch
    for (const std::string& name : folders) {
        SCOPED_TRACE(name);
        const std::string folder = dir.file(name);
        OpenAppSettings()->setValue(kSettingScriptsFolder, QString::fromStdString(folder));
        Press(ID_REMEMBER_VIEW);
        EXPECT_EQ(ScriptArguments(), std::vector<std::string>{folder + "/do.pl"});
        EXPECT_EQ(SplitCommandLine(RememberViewCommandLine()).back(), folder + "/do.pl");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("PWNED"))));
    QDir::setCurrent(oldCurrent);
}

TEST_F(ViewpointTest, AScriptThatCannotStartPassesSilentlyAndTheOverlayStillToggles) {
    OpenAppSettings()->setValue(kSettingScriptInterpreter, "/no/such/perl");
    Load(Base() + "/box.wrl");
    Press(ID_REMEMBER_VIEW);
    EXPECT_EQ(g_strRgbHudState, "y");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewpointTest, TheBundledScriptLogsThatAViewWasRemembered) {
    if (FindProgram("perl").empty()) {
        GTEST_SKIP() << "no perl here";
    }
    OpenAppSettings()->setValue(kSettingScriptsFolder,
                                QString::fromStdString(qvtest::sourcePath("scripts")));
    Load(Base() + "/box.wrl");
    Press(ID_REMEMBER_VIEW);
    const std::string log = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")).toStdString() +
                            "/Quorvane/remembered-views.log";
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(QString::fromStdString(log)); }));
    ASSERT_TRUE(qvtest::waitUntil([&] { return !qvtest::readFile(log).empty(); }));
    EXPECT_NE(qvtest::readFile(log).find(" a view was remembered\n"), std::string::npos);
    // The axes of the bundled overlay reach two metres out along x.
    WaitForLoad();
    EXPECT_GT(Browser().boundingBox()[3], 2.0f);
}

}  // namespace
}  // namespace apptest
