// Recording and the tour loop run at the idle passes of the button bar:
// they stop while that bar is hidden and go on once it is shown again.
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>

#include "AppFixture.h"
#include "app/AddressBar.h"
#include "app/MainFrame.h"
#include "scene/ScreenCapture.h"
#include "view/AppSettings.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"
#include "view/TourState.h"

namespace apptest {
namespace {

constexpr char kSpinningBox[] =
    "#VRML V2.0 utf8\n"
    "Viewpoint { position 0 0 6 description \"one\" }\n"
    "Viewpoint { position 0 0 9 description \"two\" }\n"
    "DEF Spin Transform { children Shape { geometry Box { size 2 2 2 } } }\n"
    "DEF Clock TimeSensor { cycleInterval 4 loop TRUE }\n"
    "DEF Turn OrientationInterpolator { key [0 0.5 1] keyValue [0 1 0 0, 0 1 0 3.14, 0 1 0 6.28] "
    "}\n"
    "ROUTE Clock.fraction_changed TO Turn.set_fraction\n"
    "ROUTE Turn.value_changed TO Spin.set_rotation\n";

// Lets the event loop go idle until pred holds or ms have passed.
bool IdleUntil(const std::function<bool()>& pred, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < ms) {
        RunIdle(20);
    }
    return pred();
}

class CaptureRecordingTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        g_nCaptureCount = 1000;
        g_bVcrRecord = 0;
        g_bLoopTour = 0;
        folder = dir.file("capture");
        OpenAppSettings()->setValue(kSettingCaptureFolder, QString::fromStdString(folder));
    }
    void TearDown() override {
        g_bVcrRecord = 0;
        g_bLoopTour = 0;
        AppTest::TearDown();
    }
    int Files() const {
        return static_cast<int>(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size());
    }
    void ToggleButtonBar() { Frame().OnCommand(ID_VIEW_TOOLBAR); }

    std::string folder;
};

// Recording follows the traffic of the shown button bar's idle passes: an
// animated world brings a stream of them; a hidden bar none. A capture
// changes the clipboard, which wakes the event loop too: recording a view
// that does not change must not keep itself going that way. (One test, so
// that no recording of this program runs beside it on the same display.)
TEST_F(CaptureRecordingTest, RecordingFollowsTheIdlePassesOfTheShownButtonBar) {
    ASSERT_TRUE(
        Start({QString::fromStdString(dir.write("spin.wrl", kSpinningBox))}, StartWindowed));
    if (!View().m_pControl) {
        GTEST_SKIP() << "no OpenGL here";
    }
    WaitForLoad();
    Frame().OnCommand(ID_VCR_RECORD);
    EXPECT_TRUE(IdleUntil([&] { return Files() >= 5; }, 5000)) << Files();

    ToggleButtonBar();
    ASSERT_TRUE(Frame().ButtonBar()->isHidden());
    RunIdle(50);
    const int whileHidden = Files();
    RunIdle(500);
    EXPECT_EQ(Files(), whileHidden);
    EXPECT_EQ(g_bVcrRecord, 1);

    ToggleButtonBar();
    EXPECT_TRUE(IdleUntil([&] { return Files() >= whileHidden + 5; }, 5000));
    Frame().OnCommand(ID_VCR_RECORD);
    RunIdle(50);
    const int stopped = Files();
    RunIdle(300);
    EXPECT_EQ(Files(), stopped);

    View().LoadUrl(WriteWorld("still.wrl"));
    WaitForLoad();
    RunIdle(200);
    bool disturbed = false;  // another program took the clipboard: traffic as well
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &Frame(),
                     [&] { disturbed = disturbed || !clipboard->ownsClipboard(); });
    Frame().OnCommand(ID_VCR_RECORD);
    RunIdle(300);
    const int settled = Files();
    EXPECT_GT(settled, stopped);
    // Little traffic: some files (other programs on a shared display bring
    // events too), not the hundred and more a second of a loop.
    RunIdle(1000);
    // Another test program on the same display may hold the clipboard.
    disturbed = disturbed || !clipboard->ownsClipboard();
    if (!disturbed) {
        EXPECT_LT(Files() - settled, 70);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CaptureRecordingTest, TheTourLoopIsRenewedAtIdlePassesOfTheShownButtonBar) {
    ASSERT_TRUE(Start({QString::fromStdString(dir.write("spin.wrl", kSpinningBox))}));
    WaitForLoad();
    CVrmlControl& control = *View().m_pControl;
    g_bLoopTour = 1;
    for (int i = 0; i < 2; ++i) {
        control.SetTourPlaying(false);  // a tour that ended
        EXPECT_TRUE(IdleUntil([&] { return control.GetTourPlaying(); }, 2000));
    }
    ToggleButtonBar();
    control.SetTourPlaying(false);
    RunIdle(200);
    EXPECT_FALSE(control.GetTourPlaying());
    ToggleButtonBar();
    EXPECT_TRUE(IdleUntil([&] { return control.GetTourPlaying(); }, 2000));
    EXPECT_EQ(Files(), 0);  // not recording
}

}  // namespace
}  // namespace apptest
