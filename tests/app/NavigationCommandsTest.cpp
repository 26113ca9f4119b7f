// The navigation commands from their buttons and menu items, against the
// real control and a real world server on a loopback port.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ctime>

#include "NavFixture.h"
#include "app/MainFrame.h"
#include "support/EventLoop.h"
#include "view/CommandIds.h"
#include "view/HistoryFile.h"
#include "view/HudOverlay.h"
#include "view/QuorvaneView.h"
#include "view/RecordedViews.h"
#include "view/RememberView.h"
#include "view/TourState.h"

namespace apptest {
namespace {

constexpr char kSearchQuery[] = "/search3d.cgi?action=vrml&stoplimit=40&q=";

class NavigationTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        ASSERT_TRUE(StartNav());
    }
};

TEST_F(NavigationTest, OpenUrlOnAFirstRunShowsAnEmptyBoxAndLoadsWhatWasTyped) {
    std::string shown = "unset";
    std::string status;
    AnswerNextDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open an Internet VRML Url");
        shown = dialog.findChild<QLineEdit*>()->text().toStdString();
        status = StatusText();
        ConfirmDialogWith(dialog, Base() + "/box.wrl");
    });
    Press(ID_OPEN_URL);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(status, "Loading URL ...");  // the menu's update handler
    EXPECT_EQ(History(), Base() + "/box.wrl");
    EXPECT_EQ(WaitForLoad(), Base() + "/box.wrl");

    // The next time the box holds the URL opened last; Cancel ends there.
    AnswerNextDialog([&](QDialog& dialog) {
        shown = dialog.findChild<QLineEdit*>()->text().toStdString();
        dialog.findChild<QPushButton*>("2")->click();
    });
    Press(ID_OPEN_URL);
    EXPECT_EQ(shown, Base() + "/box.wrl");
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(History(), Base() + "/box.wrl");
}

TEST_F(NavigationTest, OpenUrlConfirmedEmptyRewritesTheHistoryAndHandsTheControlNothing) {
    std::string full;
    for (int i = 1; i <= 20; ++i) {
        full += (i == 1 ? "" : "\r\n") + ("http://h/" + std::to_string(i));
    }
    dir.write("bin/history.txt", full);
    AnswerNextDialog([](QDialog& dialog) { ConfirmDialogWith(dialog, ""); });
    Press(ID_OPEN_URL);
    EXPECT_EQ(History(), full.substr(full.find("http://h/2")) + "\r\n");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "");
}

TEST_F(NavigationTest, OpenUrlWithAnUnwritableHistoryReportsItAndLoadsNothing) {
    g_strHistoryPath = dir.write("blocker", "x") + "/history.txt";
    AnswerNextDialog([&](QDialog& dialog) { ConfirmDialogWith(dialog, Base() + "/box.wrl"); });
    Press(ID_OPEN_URL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(g_strHistoryPath), std::string::npos);
    EXPECT_TRUE(loads.empty());
}

TEST_F(NavigationTest, SearchSendsTheTermEncodedAndShowsTheResultsWorld) {
    root.write(
        "cafe.wrl",
        "#VRML V2.0 utf8\nWorldInfo { title \"Café & Bar #1\" }\nShape { geometry Box {} }\n");
    struct Case {
        std::string term;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"café & bar", "caf%C3%A9%20%26%20bar"},
        {"bar #1", "bar%20%231"},
        {"a+b=c", "a%2Bb%3Dc"},
    };
    // The reload button's update would overwrite the view's text at the
    // idle passes of the dialog's loop.
    Frame().OnCommand(ID_VIEW_TOOLBAR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        loads.clear();
        std::string status;
        AnswerNextDialog([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Search Web in 3D");
            status = StatusText();
            EXPECT_EQ(View().GetWindowText(), "Done");
            ConfirmDialogWith(dialog, c.term);
        });
        Frame().OnCommand(ID_SEARCH);
        EXPECT_EQ(status, "Loading search results...");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0], Base() + kSearchQuery + c.encoded);
        // The server read the term whole: its results world is titled with it.
        const std::string title = "\"" + c.term + "\"\"";
        EXPECT_TRUE(WaitFor([&] { return StatusText().find(title) != std::string::npos; }))
            << StatusText();
    }
    EXPECT_EQ(History(), "");  // searches are not remembered
}

TEST_F(NavigationTest, SearchClosedWithEscapeLoadsNothing) {
    AnswerNextDialog([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText("garden");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Press(ID_SEARCH);
    EXPECT_TRUE(loads.empty());
}

TEST_F(NavigationTest, HomeLoadsTheHomeWorldWithTheTimeInSeconds) {
    const std::int64_t before = std::time(nullptr);
    Press(ID_GO_HOME);
    const std::int64_t after = std::time(nullptr);
    ASSERT_EQ(loads.size(), 1u);
    const std::string prefix = Base() + "/vrml/wrl/index.wrl?t=";
    ASSERT_EQ(loads[0].rfind(prefix, 0), 0u) << loads[0];
    const std::int64_t t = std::stoll(loads[0].substr(prefix.size()));
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    EXPECT_TRUE(WaitFor([&] { return StatusText().find("Loaded \"Home\"") == 0; })) << StatusText();
    EXPECT_EQ(History(), "");
}

TEST_F(NavigationTest, HeadlightTogglesAndLabelsTheWorld) {
    Load(Base() + "/box.wrl");
    ASSERT_EQ(Browser().headlight(), 1);
    Press(ID_HEADLIGHT);
    EXPECT_EQ(Browser().headlight(), 0);
    EXPECT_EQ(Browser().worldLabel(0), "My World");
    EXPECT_EQ(Browser().worldLabel(1), "My World");
    Press(ID_HEADLIGHT);
    EXPECT_EQ(Browser().headlight(), 1);
    // Its update handler only names itself in the view's text.
    QAction* item = OpenMenuOf(ID_HEADLIGHT);
    EXPECT_EQ(View().GetWindowText(), "Updated HiLight");
    EXPECT_FALSE(item->isChecked());
}

TEST_F(NavigationTest, PlayTourAndLoopDriveTheTourWithTheirOwnFlags) {
    root.write("two.wrl",
               "#VRML V2.0 utf8\nViewpoint { position 0 0 9 }\nViewpoint { position 4 0 9 }\n"
               "Shape { geometry Box {} }\n");
    Load(Base() + "/two.wrl");
    Press(ID_PLAY_TOUR);
    EXPECT_TRUE(Browser().tourPlaying());
    EXPECT_EQ(g_bPlayTour, 0);
    EXPECT_EQ(View().GetWindowText(), "Howdy");
    Press(ID_PLAY_TOUR);
    EXPECT_FALSE(Browser().tourPlaying());
    EXPECT_EQ(g_bPlayTour, 1);

    Press(ID_LOOP_TOUR);
    EXPECT_EQ(g_bLoopTour, 1);
    EXPECT_TRUE(Browser().tourPlaying());
    EXPECT_EQ(g_bPlayTour, 1);  // the loop leaves Play Tour's flag alone
    Press(ID_LOOP_TOUR);
    EXPECT_EQ(g_bLoopTour, 0);
    EXPECT_FALSE(Browser().tourPlaying());
}

TEST_F(NavigationTest, HudDisplayAddsRemovesAndAddsAFreshOverlayFromTheHomeSite) {
    Load(Base() + "/box.wrl");
    Press(ID_HUD_DISPLAY);
    EXPECT_EQ(View().m_pControl->GetWindowText(), "Please");
    EXPECT_EQ(g_strHudState, "y");
    const NodeHandle first = g_pHudNode;
    EXPECT_EQ(Browser().describeNode(first), "Transform HUDVexora");
    WaitForLoad();
    const auto requests = Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const std::string& line) {
        return line.find("GET /hud.wrl ") != std::string::npos;
    }));

    Press(ID_HUD_DISPLAY);
    EXPECT_EQ(g_strHudState, "");
    EXPECT_EQ(Browser().describeNode(first), "");

    Press(ID_HUD_DISPLAY);
    EXPECT_EQ(g_strHudState, "y");
    EXPECT_NE(g_pHudNode, first);
    EXPECT_EQ(Browser().describeNode(g_pHudNode), "Transform HUDVexora");
}

TEST_F(NavigationTest, MoveFigureAddsAYellowSphereAtTheOriginEachTime) {
    root.write("empty.wrl", "#VRML V2.0 utf8\n");
    Load(Base() + "/empty.wrl");
    Press(ID_MOVE_FIGURE);
    Press(ID_MOVE_FIGURE);
    const vrml::BoxRecord box = Browser().boundingBox();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box[i], -1, 1e-4);
        EXPECT_NEAR(box[i + 3], 1, 1e-4);
    }
    const std::string saved = dir.file("saved.wrl");
    ASSERT_TRUE(Browser().save(saved));
    const std::string text = qvtest::readFile(saved);
    int spheres = 0;
    for (auto at = text.find("Sphere"); at != std::string::npos; at = text.find("Sphere", at + 1)) {
        ++spheres;
    }
    EXPECT_EQ(spheres, 2);
    EXPECT_NE(text.find("diffuseColor 1 1 0"), std::string::npos);
}

TEST_F(NavigationTest, TheControlOptionStepsTheNavigationType) {
    Load(Base() + "/box.wrl");
    ASSERT_EQ(Browser().navigationType(), "EXAMINE");
    Press(ID_INVOKE_OPTION);
    EXPECT_EQ(Browser().navigationType(), "WALK");
}

TEST_F(NavigationTest, AKeyPressedInTheViewShowsItsVirtualKeyCode) {
    const std::vector<std::pair<Qt::Key, int>> cases = {
        {Qt::Key_Escape, 27}, {Qt::Key_A, 65},    {Qt::Key_5, 53},
        {Qt::Key_F1, 112},    {Qt::Key_Left, 37}, {Qt::Key_Down, 40},
    };
    for (const auto& [key, code] : cases) {
        QTest::keyClick(&View(), key);
        EXPECT_EQ(StatusText(), "Key down:" + std::to_string(code));
    }
}

class NoControlTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        ASSERT_TRUE(StartNav({}, StartNever));
        boxes.clear();
    }
};

TEST_F(NoControlTest, TheCommandsDoNothingButTheirTexts) {
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {ID_HEADLIGHT, "Updated HiLight"},  // its update handler runs before it
        {ID_PLAY_TOUR, "Howdy"},
        {ID_LOOP_TOUR, ""},
        {ID_HUD_DISPLAY, ""},
        {ID_MOVE_FIGURE, ""},
        {ID_INVOKE_OPTION, ""},
        {ID_GO_HOME, ""},
        {ID_RECORD_VIEW, ""},
        {ID_RELOAD, "Button Reload"},
        {ID_REMEMBER_VIEW, ""},
        {ID_SHOW_LAST_VIEWPOINT, "Last View"},
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(id);
        View().SetWindowText("");
        Frame().OnCommand(id);
        EXPECT_EQ(View().GetWindowText(), text);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_bPlayTour, 1);
    EXPECT_EQ(g_bLoopTour, 0);
    EXPECT_EQ(g_strHudState, "n");
    EXPECT_EQ(g_strRgbHudState, "n");
    EXPECT_EQ(g_nViewCount, 1);

    // Open URL still writes the history; the URL goes nowhere.
    AnswerNextDialog([](QDialog& dialog) { ConfirmDialogWith(dialog, "http://h/x.wrl"); });
    Press(ID_OPEN_URL);
    EXPECT_EQ(History(), "http://h/x.wrl");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace apptest
