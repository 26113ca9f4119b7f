// Capture Screen and VCR Record through the command layer, as the frame
// runs them: numbered bitmaps of what the view shows, the clipboard, the
// recording at update passes and the tour loop renewed there.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <functional>

#include "SceneViewFixture.h"
#include "SmallFiles.h"
#include "control/VrmlControl.h"
#include "scene/SceneCommands.h"
#include "scene/ScreenCapture.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "view/AppSettings.h"
#include "view/CmdRouter.h"
#include "view/CommandIds.h"
#include "view/TourState.h"

namespace scenetest {
namespace {

constexpr char kRedBox[] =
    "Viewpoint { position 0 0 6 description \"front\" }\n"
    "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 emissiveColor 1 0 0 } }"
    " geometry Box { size 3 3 3 } }\n";
constexpr char kTwoViewpoints[] =
    "Viewpoint { position 0 0 6 description \"one\" }\n"
    "Viewpoint { position 0 0 9 description \"two\" }\n"
    "Shape { geometry Box { } }\n";

class ScreenCaptureTest : public SceneViewTest {
  protected:
    void SetUp() override {
        SceneViewTest::SetUp();
        g_nCaptureCount = 1000;
        g_bVcrRecord = 0;
        g_bLoopTour = 0;
        folder = dir.file("pictures/not yet/capture");
        SetSetting(kSettingCaptureFolder, folder);
    }
    void TearDown() override {
        commands.reset();
        SceneViewTest::TearDown();
    }

    // The view with the scene commands attached, routed as the frame does.
    bool Start(Control kind) {
        if (!StartView(kind)) {
            return false;
        }
        commands = std::make_unique<CSceneCommands>(*view);
        router.SetChain({view.get()});
        return true;
    }
    void UpdatePass() const {
        CCmdUI ui(ID_CAPTURE_SCREEN);
        router.UpdateCmdUI(ui);
    }
    std::string File(int n) const { return CaptureFileName(folder, n); }
    static bool Exists(const std::string& path) {
        return QFile::exists(QString::fromStdString(path));
    }
    int FileCount() const {
        return static_cast<int>(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size());
    }

    std::string folder;
    std::unique_ptr<CSceneCommands> commands;
    CCmdRouter router;
};

bool SamePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

TEST_F(ScreenCaptureTest, CaptureScreenWritesWhatTheViewShowsAsNumberedBitmaps) {
    if (!Start(Control::Windowed)) {
        GTEST_SKIP() << "no OpenGL";
    }
    ASSERT_TRUE(LoadWorld("box.wrl", kRedBox));
    EXPECT_TRUE(router.Execute(ID_CAPTURE_SCREEN));
    EXPECT_TRUE(router.Execute(ID_CAPTURE_SCREEN));

    EXPECT_EQ(File(1001), folder + "/sc_1001.BMP");
    ASSERT_TRUE(Exists(File(1001)));  // the folder was made with its parents
    ASSERT_TRUE(Exists(File(1002)));
    EXPECT_EQ(g_strCapturePath, File(1002));
    const QImage shown = Ctl().GrabPixels();
    const QImage read(QString::fromStdString(File(1002)), "BMP");
    ASSERT_EQ(read.size(), QSize(160, 120));
    EXPECT_TRUE(SamePixels(read, shown));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) {  // unless a test beside this one took it meanwhile
        EXPECT_TRUE(SamePixels(clipboard->image(), shown));
    }
    const QColor centre = read.pixelColor(80, 60);
    EXPECT_GT(centre.red(), 200);  // the red box, not an empty picture
    EXPECT_LT(centre.green(), 80);
    const std::string bytes = qvtest::readFile(File(1002));
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[10]), 54);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[14 + 14]), kCaptureBitCount);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenCaptureTest, AFailedCaptureUsesUpItsNumber) {
    if (!Start(Control::Windowed)) {
        GTEST_SKIP() << "no OpenGL";
    }
    ASSERT_TRUE(LoadWorld("box.wrl", kRedBox));
    const std::string good = folder;
    folder = dir.write("a-file", "x") + "/capture";  // cannot be made
    SetSetting(kSettingCaptureFolder, folder);
    router.Execute(ID_CAPTURE_SCREEN);
    EXPECT_EQ(g_nCaptureCount, 1001);
    EXPECT_TRUE(boxes.empty());  // passes silently

    folder = good;
    SetSetting(kSettingCaptureFolder, folder);
    router.Execute(ID_CAPTURE_SCREEN);
    EXPECT_FALSE(Exists(File(1001)));
    EXPECT_TRUE(Exists(File(1002)));
}

TEST_F(ScreenCaptureTest, RecordingWritesAFileForEachNewFrameUntilToggledOff) {
    if (!Start(Control::Windowed)) {
        GTEST_SKIP() << "no OpenGL";
    }
    ASSERT_TRUE(LoadWorld("box.wrl", kRedBox));
    UpdatePass();
    EXPECT_EQ(g_nCaptureCount, 1000);  // not recording: no capture

    router.Execute(ID_VCR_RECORD);
    EXPECT_EQ(g_bVcrRecord, 1);
    for (int i = 0; i < 3; ++i) {
        UpdatePass();
    }
    EXPECT_EQ(FileCount(), 1);  // a still view: one frame, one file
    CVrmlControl& control = *view->m_pControl;
    for (int i = 0; i < 2; ++i) {
        const int drawn = control.FramesDrawn();
        control.SetViewpoint(0, 0, 7.0f + static_cast<float>(i), 0, 0, 1, 0, 0);
        ASSERT_TRUE(qvtest::waitUntil([&] { return control.FramesDrawn() > drawn; }));
        UpdatePass();
        UpdatePass();
    }
    EXPECT_EQ(FileCount(), 3);
    EXPECT_TRUE(Exists(File(1003)));
    // The status bar counts the files and their size as they are written.
    const long long bytes = 3 * QFileInfo(QString::fromStdString(File(1003))).size();
    ASSERT_FALSE(frame.statusTexts.empty());
    EXPECT_EQ(
        frame.statusTexts.back(),
        "VCR Record: 3 files, " + QString::number(bytes / 1048576.0, 'f', 1).toStdString() + " MB");

    router.Execute(ID_VCR_RECORD);
    EXPECT_EQ(g_bVcrRecord, 0);
    UpdatePass();
    EXPECT_EQ(FileCount(), 3);
}

TEST_F(ScreenCaptureTest, ACaptureNeverReplacesAFileOfAnEarlierRun) {
    if (!Start(Control::Windowed)) {
        GTEST_SKIP() << "no OpenGL";
    }
    ASSERT_TRUE(LoadWorld("box.wrl", kRedBox));
    for (int n : {1001, 1002, 1004}) {
        dir.write(File(n).substr(dir.path().size() + 1), "an earlier picture");
    }
    router.Execute(ID_CAPTURE_SCREEN);
    router.Execute(ID_CAPTURE_SCREEN);
    EXPECT_EQ(g_nCaptureCount, 1005);  // the free numbers, in order
    for (int n : {1001, 1002, 1004}) {
        EXPECT_EQ(qvtest::readFile(File(n)), "an earlier picture") << n;
    }
    EXPECT_EQ(qvtest::readFile(File(1003)).substr(0, 2), "BM");
    EXPECT_EQ(qvtest::readFile(File(1005)).substr(0, 2), "BM");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenCaptureTest, RecordingStopsWithAMessageWhenTheDiskIsNearlyFull) {
    ASSERT_TRUE(Start(Control::Headless));
    // More free space asked for than any disk has.
    OpenAppSettings()->setValue(kSettingMinFreeMegabytes, 1000000000000LL);
    router.Execute(ID_VCR_RECORD);
    UpdatePass();
    EXPECT_EQ(g_bVcrRecord, 0);
    EXPECT_EQ(g_nCaptureCount, 1000);  // nothing taken
    ASSERT_EQ(frame.statusTexts.size(), 1u);
    EXPECT_EQ(frame.statusTexts[0],
              "VCR Record stopped: less than 1000000000000 MB free in " + folder);
}

TEST_F(ScreenCaptureTest, VcrRecordFlipsTheFlagEvenWithoutAControl) {
    ASSERT_TRUE(Start(Control::None));
    router.Execute(ID_VCR_RECORD);
    router.Execute(ID_VCR_RECORD);
    EXPECT_EQ(g_bVcrRecord, 0);  // twice in a row: off
    g_bVcrRecord = 7;
    router.Execute(ID_VCR_RECORD);
    EXPECT_EQ(g_bVcrRecord, 1);  // anything but 1 becomes 1

    g_bLoopTour = 1;
    router.Execute(ID_CAPTURE_SCREEN);  // no control: nothing happens
    UpdatePass();
    EXPECT_EQ(g_nCaptureCount, 1000);
    EXPECT_FALSE(QDir(QString::fromStdString(folder)).exists());
}

TEST_F(ScreenCaptureTest, AFailedRecordingCaptureStopsTheRecordingAndSaysSo) {
    if (!Start(Control::Windowed)) {
        GTEST_SKIP() << "no OpenGL";
    }
    ASSERT_TRUE(LoadWorld("box.wrl", kRedBox));
    const std::string good = folder;
    struct Case {
        const char* what;
        std::function<void(const std::function<void()>&)> around;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"folder cannot be made", [](const auto& pass) { pass(); },
         dir.write("a-file", "x") + "/capture"},
        {"write fails", [](const auto& pass) { WithSmallFiles(pass); }, good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSetting(kSettingCaptureFolder, c.folder);
        frame.statusTexts.clear();
        g_bVcrRecord = 1;
        const int before = g_nCaptureCount;
        c.around([this] { UpdatePass(); });
        EXPECT_EQ(g_bVcrRecord, 0);
        EXPECT_EQ(g_nCaptureCount, before + 1);
        ASSERT_EQ(frame.statusTexts.size(), 1u);
        EXPECT_EQ(frame.statusTexts[0].rfind("VCR Record stopped: ", 0), 0u);
        EXPECT_NE(frame.statusTexts[0].find(CaptureFileName(c.folder, before + 1)),
                  std::string::npos)
            << frame.statusTexts[0];
        EXPECT_TRUE(boxes.empty());
        UpdatePass();
        EXPECT_EQ(g_nCaptureCount, before + 1);  // no more attempts
    }
    EXPECT_EQ(FileCount(), 0);

    // Capture Screen itself reports a failed write in the framework's box.
    WithSmallFiles([this] { router.Execute(ID_CAPTURE_SCREEN); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(File(g_nCaptureCount)), std::string::npos) << boxes[0];
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(ScreenCaptureTest, TheTourLoopIsRenewedAtEveryUpdatePass) {
    ASSERT_TRUE(Start(Control::Headless));
    ASSERT_TRUE(LoadWorld("two.wrl", kTwoViewpoints));
    UpdatePass();
    EXPECT_FALSE(Ctl().GetTourPlaying());

    g_bLoopTour = 1;
    for (int i = 0; i < 2; ++i) {
        Ctl().SetTourPlaying(false);  // a tour that ended
        UpdatePass();
        EXPECT_TRUE(Ctl().GetTourPlaying());
    }
    EXPECT_EQ(g_nCaptureCount, 1000);  // not recording

    g_bLoopTour = 0;
    Ctl().SetTourPlaying(false);
    UpdatePass();
    EXPECT_FALSE(Ctl().GetTourPlaying());
}

TEST_F(ScreenCaptureTest, WithoutAWindowThereIsNoPictureAndTheNumberIsGone) {
    ASSERT_TRUE(Start(Control::Headless));
    const CaptureOutcome outcome = CaptureWindow(view->m_pControl.get());
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.failure.empty());
    EXPECT_EQ(g_nCaptureCount, 1001);
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(ScreenCaptureTest, TheDefaultFolderIsACaptureFolderInThePicturesFolder) {
    OpenAppSettings()->remove(kSettingCaptureFolder);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    EXPECT_EQ(CaptureFolder(), pictures.toStdString() + "/Quorvane/capture");
    EXPECT_EQ(CaptureFileName("/x", 1001), "/x/sc_1001.BMP");
}

}  // namespace
}  // namespace scenetest
