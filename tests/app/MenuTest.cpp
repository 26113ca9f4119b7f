#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "AppFixture.h"
#include "app/AddressBar.h"
#include "app/FrameMenu.h"
#include "app/MainFrame.h"
#include "app/StatusBar.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"

namespace apptest {
namespace {

struct Item {
    std::string text;  // empty: a separator
    unsigned id;
};

struct Popup {
    std::string title;
    std::vector<Item> items;
};

std::vector<Popup> MenuOf(QMenuBar* bar) {
    std::vector<Popup> popups;
    for (QAction* top : bar->actions()) {
        Popup popup{top->text().toStdString(), {}};
        for (QAction* action : top->menu()->actions()) {
            popup.items.push_back(action->isSeparator() ? Item{"", 0}
                                                        : Item{action->text().toStdString(),
                                                               action->data().toUInt()});
        }
        popups.push_back(popup);
    }
    return popups;
}

QAction* MenuItem(CMainFrame& frame, unsigned id) {
    QAction* action = frame.Menu()->ActionOf(id);
    EXPECT_NE(action, nullptr) << id;
    return action;
}

// Opens the popup holding id, as the user does, so its update handlers run.
void UpdateMenuOf(CMainFrame& frame, unsigned id) {
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->menu()->actions().contains(MenuItem(frame, id))) {
            frame.Menu()->UpdatePopup(top->menu());
        }
    }
}

std::vector<unsigned> IdsOf(const std::vector<std::pair<QKeySequence, unsigned>>& keys) {
    std::vector<unsigned> ids;
    for (const auto& [sequence, id] : keys) {
        ids.push_back(id);
    }
    return ids;
}

// The recorder in front of the view, which has the focus of the active
// window: keys pressed there reach the recorder as commands.
bool ReadyForKeys(CMainFrame& frame, CQuorvaneView& view, CommandRecorder& recorder) {
    view.AddCommandTarget(&recorder);
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame)) {
        return false;
    }
    view.setFocus();
    return true;
}

TEST_F(AppTest, TheMenusStandInOrderWithGoAtTheRightEnd) {
    ASSERT_TRUE(Start());
    std::vector<std::string> titles;
    for (const Popup& popup : MenuOf(Frame().menuBar())) {
        titles.push_back(popup.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Help", "&Go"}));
}

TEST_F(AppTest, TheKeyShownBesideAnItemDoesWhatChoosingTheItemDoes) {
    ASSERT_TRUE(Start());
    std::vector<std::pair<QKeySequence, unsigned>> shown;
    for (const Popup& popup : MenuOf(Frame().menuBar())) {
        for (const Item& item : popup.items) {
            const auto tab = item.text.find('\t');
            if (tab != std::string::npos) {
                shown.emplace_back(QKeySequence(QString::fromStdString(item.text.substr(tab + 1))),
                                   item.id);
            }
        }
    }
    ASSERT_FALSE(shown.empty());
    const std::vector<unsigned> ids = IdsOf(shown);
    CommandRecorder recorder(ids, /*withUpdate=*/true);
    ASSERT_TRUE(ReadyForKeys(Frame(), View(), recorder));
    for (const auto& [keys, id] : shown) {
        QTest::keySequence(&View(), keys);
        UpdateMenuOf(Frame(), id);
        MenuItem(Frame(), id)->trigger();
    }
    std::vector<unsigned> twice;  // each command once by its key, once by its item
    for (unsigned id : ids) {
        twice.insert(twice.end(), {id, id});
    }
    EXPECT_EQ(recorder.executed, twice);
}

TEST_F(AppTest, ItemsNobodyHandlesAreGreyedAndTheOthersEnabled) {
    ASSERT_TRUE(Start());
    const std::vector<std::pair<unsigned, bool>> cases = {
        {ID_FILE_NEW, true},      {ID_FILE_OPEN, true},       {ID_FILE_SAVE, true},
        {ID_FILE_SAVE_AS, true},  {ID_APP_EXIT, true},        {ID_FILE_MRU_FILE1, false},
        {ID_EDIT_UNDO, false},    {ID_EDIT_CUT, false},       {ID_EDIT_COPY, false},
        {ID_EDIT_PASTE, false},   {ID_VIEW_TOOLBAR, true},    {ID_VIEW_ADDRESS_BAR, true},
        {ID_VIEW_VERT_BAR, true}, {ID_VIEW_STATUS_BAR, true}, {ID_VIEW_GO_BAR, false},
        {ID_APP_ABOUT, true},
    };
    for (const auto& [id, enabled] : cases) {
        SCOPED_TRACE(id);
        UpdateMenuOf(Frame(), id);
        EXPECT_EQ(MenuItem(Frame(), id)->isEnabled(), enabled);
    }
    Frame().show();
    RunIdle();
    // Buttons: the print button and the commands of later parts stay disabled.
    for (unsigned id : {ID_FILE_PRINT, ID_EDIT_CUT}) {
        EXPECT_FALSE(Frame().ButtonBar()->ActionOf(id)->isEnabled()) << id;
    }
    for (unsigned id : {ID_FILE_NEW, ID_FILE_SAVE, ID_APP_ABOUT, ID_RELOAD, ID_VCR_RECORD}) {
        EXPECT_TRUE(Frame().ButtonBar()->ActionOf(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(Frame().AddressBar()->ActionOf(ID_ADDRESS_GO)->isEnabled());
    for (unsigned id : {ID_RENDER_MODE, ID_AVATAR_MODE, ID_POINT_LIGHT, ID_CREATE_GROUND,
                        ID_CHANGE_AVATAR, ID_CHANGE_SKY}) {
        EXPECT_TRUE(Frame().VertBar()->ActionOf(id)->isEnabled()) << id;
    }
}

TEST_F(AppTest, AcceleratorsReachTheirCommands) {
    ASSERT_TRUE(Start());
    const std::vector<std::pair<QKeySequence, unsigned>> cases = {
        {QKeySequence("Ctrl+N"), ID_FILE_NEW},
        {QKeySequence("Ctrl+O"), ID_FILE_OPEN},
        {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
        {QKeySequence("Ctrl+Z"), ID_EDIT_UNDO},
        {QKeySequence("Ctrl+X"), ID_EDIT_CUT},
        {QKeySequence("Ctrl+C"), ID_EDIT_COPY},
        {QKeySequence("Ctrl+V"), ID_EDIT_PASTE},
        {QKeySequence("Alt+Backspace"), ID_EDIT_UNDO},
        {QKeySequence("Shift+Delete"), ID_EDIT_CUT},
        {QKeySequence("Ctrl+Insert"), ID_EDIT_COPY},
        {QKeySequence("Shift+Insert"), ID_EDIT_PASTE},
        {QKeySequence("F6"), ID_NEXT_PANE},
        {QKeySequence("Shift+F6"), ID_PREV_PANE},
    };
    const std::vector<unsigned> ids = IdsOf(cases);
    CommandRecorder recorder(ids, /*withUpdate=*/true);
    ASSERT_TRUE(ReadyForKeys(Frame(), View(), recorder));
    for (const auto& [keys, id] : cases) {
        QTest::keySequence(&View(), keys);
    }
    EXPECT_EQ(recorder.executed, ids);
}

TEST_F(AppTest, ViewMenuShowsAndHidesTheBarsWithCheckMarks) {
    ASSERT_TRUE(Start());
    struct Case {
        unsigned id;
        QWidget* bar;
    };
    const std::vector<Case> cases = {
        {ID_VIEW_ADDRESS_BAR, Frame().AddressBar()},
        {ID_VIEW_VERT_BAR, Frame().VertBar()},
        {ID_VIEW_TOOLBAR, Frame().ButtonBar()},
        {ID_VIEW_STATUS_BAR, Frame().StatusBar()},
    };
    auto visibleBars = [&] {
        std::vector<bool> shown;
        for (const Case& c : cases) {
            shown.push_back(c.bar->isVisible());
        }
        return shown;
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        UpdateMenuOf(Frame(), cases[i].id);
        EXPECT_TRUE(MenuItem(Frame(), cases[i].id)->isChecked());
        MenuItem(Frame(), cases[i].id)->trigger();
        std::vector<bool> expected(cases.size(), true);
        expected[i] = false;
        EXPECT_EQ(visibleBars(), expected);  // only that bar is hidden
        UpdateMenuOf(Frame(), cases[i].id);
        EXPECT_FALSE(MenuItem(Frame(), cases[i].id)->isChecked());
        MenuItem(Frame(), cases[i].id)->trigger();
        EXPECT_TRUE(cases[i].bar->isVisible());
    }
}

TEST_F(AppTest, TheViewComesFirstInTheRouting) {
    ASSERT_TRUE(Start());
    // File New is the application's; a target of the view takes it first.
    CommandRecorder recorder({ID_FILE_NEW, ID_FILE_SAVE, ID_VIEW_VERT_BAR});
    View().AddCommandTarget(&recorder);
    for (unsigned id : {ID_FILE_NEW, ID_FILE_SAVE, ID_VIEW_VERT_BAR}) {
        Frame().OnCommand(id);
    }
    EXPECT_EQ(recorder.executed,
              (std::vector<unsigned>{ID_FILE_NEW, ID_FILE_SAVE, ID_VIEW_VERT_BAR}));
    EXPECT_TRUE(Frame().VertBar()->isVisible());
}

TEST_F(AppTest, AThrowingControlOperationEndsTheCommandWithAMessageBox) {
    ASSERT_TRUE(Start({}, StartNever));
    boxes.clear();
    // A command whose handler reaches a control that is not running.
    struct Failing : CCmdTarget {
        bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI*) override {
            if (id != ID_BBB || phase == CmdPhase::Update) {
                return false;
            }
            if (phase == CmdPhase::Execute) {
                CVrmlControl control;
                control.SetHeadlight(1);
            }
            return true;
        }
    } failing;
    View().AddCommandTarget(&failing);
    Frame().OnCommand(ID_BBB);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].empty());
}

// The world's own drawing surface, a window inside the frame's window.
QWindow* WorldSurface() {
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->inherits("vrml::BrowserSurface")) {
            return window;
        }
    }
    return nullptr;
}

TEST_F(AppTest, AfterAClickInTheWorldTheKeysOfTheMenusStillWork) {
    ASSERT_TRUE(Start({QString::fromStdString(WriteWorld("box.wrl"))}, StartWindowed));
    QWindow* surface = WorldSurface();
    if (!View().m_pControl || surface == nullptr) {
        GTEST_SKIP() << "no OpenGL here: " << (boxes.empty() ? "" : boxes[0]);
    }
    CommandRecorder recorder({ID_FILE_OPEN});
    ASSERT_TRUE(ReadyForKeys(Frame(), View(), recorder));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 20));
    RunIdle(200);
    if (QGuiApplication::focusWindow() == nullptr) {
        // A window of another program on the display took its keyboard:
        // given back, it goes where the click left it.
        Frame().activateWindow();
        WaitFor([] { return QGuiApplication::focusWindow() != nullptr; });
    }
    // The keys reach whichever window has the keyboard now.
    QWindow* focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, surface);
    QTest::keyClick(focused, Qt::Key_O, Qt::ControlModifier);
    RunIdle(100);
    EXPECT_EQ(recorder.executed, std::vector<unsigned>{ID_FILE_OPEN});
}

}  // namespace
}  // namespace apptest
