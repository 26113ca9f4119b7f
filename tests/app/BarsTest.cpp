#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QToolTip>

#include "AppFixture.h"
#include "app/AddressBar.h"
#include "app/FrameMenu.h"
#include "app/IdleUpdater.h"
#include "app/MainFrame.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "app/UrlComboBox.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"

namespace apptest {
namespace {

QRect RectIn(const QWidget* widget, const QWidget* frame) {
    return QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size());
}

TEST_F(AppTest, BarsAreLaidOutAsStripsAroundTheView) {
    ASSERT_TRUE(Start());
    Frame().resize(1200, 800);
    RunIdle();
    const QWidget* frame = &Frame();
    const QRect client =
        Frame().centralWidget()->geometry().united(RectIn(Frame().ButtonBar(), frame));
    const QRect buttons = RectIn(Frame().ButtonBar(), frame);
    const QRect vert = RectIn(Frame().VertBar(), frame);
    const QRect address = RectIn(Frame().AddressBar(), frame);
    const QRect status = RectIn(Frame().StatusBar(), frame);
    const QRect view = RectIn(&View(), frame);

    EXPECT_EQ(buttons.left(), 0);
    EXPECT_EQ(buttons.width(), frame->width());  // full width along the top
    EXPECT_GE(buttons.top(), Frame().menuBar()->geometry().bottom());
    EXPECT_EQ(vert.left(), 0);  // down the left edge below the button bar
    EXPECT_GT(vert.top(), buttons.bottom());
    EXPECT_EQ(vert.bottom(), client.bottom());
    EXPECT_GT(status.left(), vert.right());  // along the bottom right of the vertical bar
    EXPECT_EQ(status.bottom(), client.bottom());
    EXPECT_EQ(status.right(), frame->width() - 1);
    EXPECT_GT(address.top(), buttons.bottom());  // below the buttons, right of the vertical bar
    EXPECT_GT(address.left(), vert.right());
    EXPECT_GT(view.top(), address.bottom());  // the view fills the rest
    EXPECT_GT(view.left(), vert.right());
    EXPECT_LT(view.bottom(), status.top());
    EXPECT_GE(view.right(), frame->width() - 2);
    EXPECT_EQ(Frame().AddressBar()->UrlCombo()->width(), kUrlComboWidth);

    // The vertical bar: six buttons in one column at its top, six times as wide as high.
    int lastTop = -1;
    for (int i = 0; i < Frame().VertBar()->GetCount(); ++i) {
        const QRect button =
            RectIn(Frame().VertBar()->ButtonOf(Frame().VertBar()->GetItemID(i)), frame);
        EXPECT_EQ(button.left(), RectIn(Frame().VertBar()->ButtonOf(ID_RENDER_MODE), frame).left());
        EXPECT_GT(button.top(), lastTop);
        lastTop = button.top();
    }
    EXPECT_EQ(Frame().VertBar()->GetCount(), 6);
    EXPECT_EQ(Frame().VertBar()->iconSize(), QSize(90, 16));
    EXPECT_LT(lastTop, vert.top() + 6 * 40);
    EXPECT_EQ(Frame().ButtonBar()->GetCount(), 27);
}

// The colour of the most opaque pixel right of the glyph: the caption's.
QColor CaptionInk(const QIcon& icon, QSize size) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink;
    int most = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.height() + 2; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > most) {
                ink = image.pixelColor(x, y);
                most = ink.alpha();
            }
        }
    }
    return ink;
}

TEST_F(AppTest, CaptionsTakeThePalettesColoursAlsoWhenItChanges) {
    ASSERT_TRUE(Start());
    CToolBar* bar = Frame().VertBar();
    const QColor dark(20, 20, 24), light(235, 235, 240);
    for (const QColor& text : {dark, light, dark}) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::Button, text == dark ? light : dark);
        bar->setPalette(palette);
        for (unsigned id : {ID_POINT_LIGHT, ID_CHANGE_SKY}) {
            EXPECT_EQ(CaptionInk(bar->ActionOf(id)->icon(), bar->iconSize()), text) << id;
        }
    }
}

TEST_F(AppTest, OnlyTheAddressBarMovesAndFloats) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().AddressBar()->isMovable());
    EXPECT_TRUE(Frame().AddressBar()->isFloatable());
    EXPECT_EQ(Frame().AddressBar()->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_FALSE(Frame().ButtonBar()->isMovable());
    EXPECT_FALSE(Frame().VertBar()->isMovable());
}

TEST_F(AppTest, PromptsShowWhileThePointerRestsAndReadyAfter) {
    ASSERT_TRUE(Start());
    struct Case {
        QWidget* button;
        const char* prompt;
    };
    const std::vector<Case> cases = {
        {Frame().VertBar()->ButtonOf(ID_RENDER_MODE), "Set the Render Mode"},
        {Frame().VertBar()->ButtonOf(ID_AVATAR_MODE), ""},
        {Frame().VertBar()->ButtonOf(ID_POINT_LIGHT), ""},
        {Frame().ButtonBar()->ButtonOf(ID_FILE_NEW), "Create a new document"},
        {Frame().ButtonBar()->ButtonOf(ID_VCR_RECORD), "VCR Record Toggle"},
        {Frame().AddressBar()->ButtonOf(ID_ADDRESS_GO), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.button, &enter);
        EXPECT_EQ(StatusText(), c.prompt);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.button, &leave);
        EXPECT_EQ(StatusText(), "Ready");
    }
    // A highlighted menu item shows its prompt; "Ready" when the menu closes.
    QMenu* file = Frame().menuBar()->actions().front()->menu();
    file->popup(QPoint(10, 10));
    file->setActiveAction(Frame().Menu()->ActionOf(ID_FILE_SAVE_AS));
    EXPECT_EQ(StatusText(), "Save the active document with a new name");
    file->hide();
    EXPECT_EQ(StatusText(), "Ready");
}

TEST_F(AppTest, NoToolTipOnAnyBar) {
    ASSERT_TRUE(Start());
    for (QWidget* button :
         {Frame().ButtonBar()->ButtonOf(ID_FILE_NEW), Frame().VertBar()->ButtonOf(ID_RENDER_MODE),
          Frame().AddressBar()->ButtonOf(ID_ADDRESS_GO)}) {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        EXPECT_FALSE(QToolTip::isVisible());
    }
}

TEST_F(AppTest, HiddenButtonBarStopsTheUpdateHandlersOfItsButtons) {
    ASSERT_TRUE(Start());
    // The reload button's update handler writes the view's window text.
    const auto reloadUpdated = [this] {
        View().SetWindowText("x");
        RunIdle();
        return View().GetWindowText() == "Button Reload";
    };
    EXPECT_TRUE(reloadUpdated());
    Frame().OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(Frame().ButtonBar()->isVisible());
    EXPECT_FALSE(reloadUpdated());
    Frame().OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(reloadUpdated());
}

TEST_F(AppTest, AnIdleProgramRunsNoFurtherIdlePasses) {
    ASSERT_TRUE(Start());
    RunIdle(200);  // settle: first paints, layout
    const long long before = Frame().IdleUpdater()->PassCount();
    RunIdle(300);
    // A pass that woke the loop again would run thousands of times here; the
    // few allowed come from other windows on the same display.
    EXPECT_LE(Frame().IdleUpdater()->PassCount() - before, 50)
        << Frame().IdleUpdater()->PassCount() - before << " passes";
}

TEST_F(AppTest, ResizingTheFrameResizesTheControlToTheViewAtTheOrigin) {
    ASSERT_TRUE(Start({}, StartWindowed));
    if (!View().m_pControl) {
        GTEST_SKIP() << "no OpenGL here: " << (boxes.empty() ? "" : boxes[0]);
    }
    for (const QSize size : {QSize(900, 700), QSize(640, 480), QSize(1300, 900)}) {
        Frame().resize(size);
        RunIdle();
        const QWidget* control = View().m_pControl->GetWindow();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), QRect(QPoint(0, 0), View().size()));
    }
}

}  // namespace
}  // namespace apptest
