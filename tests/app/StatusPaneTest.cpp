// The status bar's message pane: long texts never resize the window, a
// fetch's report comes back after a prompt, and the key indicators follow
// the keyboard's lock keys.
#include <QTest>
#include <string>

#include "AppFixture.h"
#include "app/ElidedLabel.h"
#include "app/MainFrame.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "support/HttpTestServer.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace apptest {
namespace {

class StatusPaneTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        Frame().resize(800, 600);
        RunIdle(100);
    }
};

TEST_F(StatusPaneTest, ALongTextIsElidedAndTheWindowKeepsItsSize) {
    const int width = Frame().width();
    const QSize smallest = Frame().minimumSizeHint();
    const std::string longPath = "/home/someone/" + std::string(600, 'w') + "/end.wrl";
    Frame().SetStatusText("Could not load " + longPath + ": it is not there");
    RunIdle(100);
    EXPECT_EQ(Frame().width(), width);
    EXPECT_EQ(Frame().minimumSizeHint(), smallest);
    EXPECT_EQ(StatusText(), "Could not load " + longPath + ": it is not there");
    const auto* pane = Frame().StatusBar()->findChild<CElidedLabel*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->text().startsWith("Could not load /home/someone/"));
    EXPECT_TRUE(pane->text().endsWith("it is not there"));
    EXPECT_TRUE(pane->text().contains(QChar(0x2026))) << pane->text().toStdString();
    // The window still shrinks as far as the bars let it while the text is shown.
    Frame().resize(smallest);
    RunIdle(100);
    EXPECT_EQ(Frame().width(), smallest.width());
}

TEST_F(StatusPaneTest, AfterAPromptTheReportOfAFetchStillGoingOnComesBack) {
    qvtest::HttpTestServer server;
    qvtest::HttpStream slow;
    slow.body = "#VRML V2.0 utf8\n";
    slow.fillBytes = 40 * 1024;
    slow.chunkBytes = 1024;
    slow.pauseMs = 100;  // about four seconds in all
    server.onStream("/slow.wrl", slow);
    View().LoadUrl(server.url("/slow.wrl"));
    ASSERT_TRUE(WaitFor([this] { return StatusText().rfind("Loading ", 0) == 0; })) << StatusText();
    emit Frame().VertBar()->promptShown(ID_RENDER_MODE);
    EXPECT_EQ(StatusText(), "Set the Render Mode");
    emit Frame().VertBar()->promptEnded();
    EXPECT_EQ(StatusText().rfind("Loading " + server.url("/slow.wrl"), 0), 0u) << StatusText();

    ASSERT_TRUE(WaitFor([this] { return StatusText().rfind("Loaded", 0) == 0; }, 20000))
        << StatusText();
    emit Frame().VertBar()->promptShown(ID_RENDER_MODE);
    emit Frame().VertBar()->promptEnded();
    EXPECT_EQ(StatusText(), "Ready");  // nothing is fetched any more
}

// The keyboard's lock state on the display: Caps and Num Lock are locked
// modifiers, Scroll Lock a named indicator.
void SetLocks(Display* display, bool on) {
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask | Mod2Mask, on ? LockMask | Mod2Mask : 0);
    XkbSetNamedIndicator(display, XInternAtom(display, "Scroll Lock", False), True, on, False,
                         nullptr);
    XSync(display, False);
}

class KeyIndicatorTest : public AppTest {};

TEST_F(KeyIndicatorTest, ThePanesShowTheLockKeysThatAreOnAtEachIdlePass) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        GTEST_SKIP() << "no X display";
    }
    ASSERT_TRUE(Start());
    CStatusBar& bar = *Frame().StatusBar();
    SetLocks(display, true);
    Frame().OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(1), "CAP");
    EXPECT_EQ(bar.GetPaneText(2), "NUM");
    EXPECT_EQ(bar.GetPaneText(3), "SCRL");
    SetLocks(display, false);
    Frame().OnIdleUpdateCmdUI();
    for (int pane = 1; pane <= 3; ++pane) {
        EXPECT_EQ(bar.GetPaneText(pane), "") << pane;
    }
    XCloseDisplay(display);
}

}  // namespace
}  // namespace apptest
