// quorvane-bench-capture: recording an animated world in an 800x600 view,
// driven by idle passes as the button bar drives it. Prints the frames a
// second without recording, the files a second while recording, the time
// a capture takes (and its steps) and its share of a frame.
// Exit status: 0 when both goals are met, 1 when one is missed, 2 when the
// benchmark cannot run (no OpenGL, the world does not load).
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/IdleUpdater.h"
#include "scene/DibFile.h"
#include "scene/SceneCommands.h"
#include "scene/ScreenCapture.h"
#include "view/AppSettings.h"
#include "view/CmdRouter.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"
#include "vrml/Browser.h"
#include "vrml/BrowserWidget.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPhaseMs = 5000;
constexpr int kSettleMs = 1000;
constexpr int kStepSamples = 60;
constexpr int kLoadTimeoutMs = 30000;
constexpr double kGoalFilesPerSecond = 30.0;
constexpr double kGoalShareOfFrame = 0.20;
constexpr int kGoalsMet = 0;
constexpr int kGoalMissed = 1;
constexpr int kCannotRun = 2;
constexpr double kDisplayFrameMs = 1000.0 / 60;  // the view's pacing and the engine clock's tick
constexpr char kNoOpenGL[] =
    "quorvane-bench-capture: no OpenGL context of the kind the view needs\n";
constexpr char kNotLoaded[] = "quorvane-bench-capture: the world did not load: %s\n";

// Twenty-five boxes turning at different speeds, on a ground.
std::string AnimatedWorld() {
    std::string w = "#VRML V2.0 utf8\nViewpoint { position 0 4 16 orientation 1 0 0 -0.25 }\n";
    w += "Shape { appearance Appearance { material Material { diffuseColor 0.3 0.5 0.3 } }"
         " geometry Box { size 20 0.1 20 } }\n";
    for (int i = 0; i < 25; ++i) {
        const std::string n = std::to_string(i);
        const int x = (i % 5) * 3 - 6;
        const int z = (i / 5) * 3 - 6;
        w += "DEF T" + n + " Transform { translation " + std::to_string(x) + " 1 " +
             std::to_string(z) +
             " children Shape { appearance Appearance { material Material { diffuseColor " +
             std::to_string(0.2 + 0.03 * i) + " 0.4 " + std::to_string(1.0 - 0.03 * i) +
             " } } geometry Box { size 1.5 1.5 1.5 } } }\n";
        w += "DEF C" + n + " TimeSensor { cycleInterval " + std::to_string(2 + i % 4) +
             " loop TRUE }\n";
        w += "DEF R" + n +
             " OrientationInterpolator { key [0 0.5 1] keyValue [0 1 0 0, 0 1 0 3.14159, 0 1 0 "
             "6.28318] }\n";
        w += "ROUTE C" + n + ".fraction_changed TO R" + n + ".set_fraction\n";
        w += "ROUTE R" + n + ".value_changed TO T" + n + ".set_rotation\n";
    }
    return w;
}

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        RunFor(20);
    }
    return done();
}

int FileCount(const std::string& folder) {
    return static_cast<int>(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size());
}

double MsSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The view with the scene commands, and an idle pass that updates the
// capture button as the shown button bar does.
struct Bench {
    QWidget host;
    CQuorvaneView* view = nullptr;
    std::unique_ptr<CSceneCommands> commands;
    CCmdRouter router;
    std::unique_ptr<CIdleUpdater> idle;
    long long capturesTimed = 0;
    double captureMs = 0;

    vrml::BrowserWidget* Widget() const {
        return static_cast<vrml::BrowserWidget*>(view->m_pControl->GetWindow());
    }
    void IdlePass() {
        CCmdUI ui(ID_CAPTURE_SCREEN);
        if (g_bVcrRecord != 1) {
            router.UpdateCmdUI(ui);
            return;
        }
        QElapsedTimer clock;
        clock.start();
        router.UpdateCmdUI(ui);
        captureMs += MsSince(clock);
        ++capturesTimed;
    }
};

bool StartView(Bench& b) {
    b.host.resize(kWidth, kHeight);
    b.view = new CQuorvaneView(&b.host);
    b.view->setGeometry(0, 0, kWidth, kHeight);
    b.host.show();
    b.view->OnInitialUpdate();
    if (!b.view->m_pControl) {
        return false;
    }
    b.commands = std::make_unique<CSceneCommands>(*b.view);
    b.router.SetChain({b.view});
    b.idle = std::make_unique<CIdleUpdater>([&b] { b.IdlePass(); });
    return true;
}

bool LoadWorld(Bench& b, const std::string& path) {
    vrml::Browser* browser = b.view->m_pControl->GetBrowser();
    b.view->LoadUrl(path);
    return WaitUntil([&] { return !browser->isBusy() && !browser->url().empty(); }, kLoadTimeoutMs);
}

struct StepTimes {
    double grab = 0, clipboard = 0, dib = 0, write = 0;
};

// The capture's steps one by one, averaged.
StepTimes TimeSteps(Bench& b, const std::string& folder) {
    StepTimes t;
    for (int i = 0; i < kStepSamples; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QImage pixels = b.view->m_pControl->GrabPixels();
        t.grab += MsSince(clock);
        clock.restart();
        QGuiApplication::clipboard()->setImage(pixels);
        t.clipboard += MsSince(clock);
        clock.restart();
        const DibBlock dib = FormDib(pixels, kCaptureBitCount);
        t.dib += MsSince(clock);
        clock.restart();
        WriteDibFile(folder + "/step.BMP", &dib);
        t.write += MsSince(clock);
        RunFor(1);
    }
    t.grab /= kStepSamples;
    t.clipboard /= kStepSamples;
    t.dib /= kStepSamples;
    t.write /= kStepSamples;
    return t;
}

struct Figures {
    double framesPerSecond = 0;       // without recording
    double recordFrames = 0;          // frames a second while recording
    double filesPerSecond = 0;        // while recording
    double captureMs = 0;             // one capture, on average
    double staticFilesPerSecond = 0;  // recording a world that does not move
};

double FramesPerSecond(Bench& b, int ms) {
    const int before = b.Widget()->framesDrawn();
    RunFor(ms);
    return (b.Widget()->framesDrawn() - before) * 1000.0 / ms;
}

void Record(Bench& b, const std::string& folder, Figures& f) {
    const int before = FileCount(folder);
    const int framesBefore = b.Widget()->framesDrawn();
    b.capturesTimed = 0;
    b.captureMs = 0;
    g_bVcrRecord = 1;
    QElapsedTimer clock;
    clock.start();
    RunFor(kPhaseMs);
    g_bVcrRecord = 0;
    const double seconds = MsSince(clock) / 1000.0;
    f.filesPerSecond = (FileCount(folder) - before) / seconds;
    f.recordFrames = (b.Widget()->framesDrawn() - framesBefore) / seconds;
    f.captureMs = b.capturesTimed > 0 ? b.captureMs / static_cast<double>(b.capturesTimed) : 0;
}

double RecordStill(Bench& b, const std::string& folder, const std::string& world) {
    if (!LoadWorld(b, world)) {
        return 0;
    }
    RunFor(kSettleMs);
    const int before = FileCount(folder);
    g_bVcrRecord = 1;
    RunFor(kPhaseMs / 2);
    g_bVcrRecord = 0;
    return (FileCount(folder) - before) * 2000.0 / kPhaseMs;
}

void Print(const Figures& f, const StepTimes& s) {
    const double frameMs = f.framesPerSecond > 0 ? 1000.0 / f.framesPerSecond : 0;
    const double share = frameMs > 0 ? f.captureMs / frameMs : 0;
    std::printf("capture benchmark: animated world, %dx%d view, %d s a phase\n", kWidth, kHeight,
                kPhaseMs / 1000);
    std::printf(
        "  without recording:  %6.1f frames/s, %6.2f ms a frame (the view paces %.0f a second)\n",
        f.framesPerSecond, frameMs, 1000.0 / kDisplayFrameMs);
    std::printf("  recording:          %6.1f files/s (goal >= %.0f), %6.1f frames/s\n",
                f.filesPerSecond, kGoalFilesPerSecond, f.recordFrames);
    std::printf("  one capture:        %6.2f ms = %5.1f %% of a frame (goal <= %.0f %%)\n",
                f.captureMs, share * 100, kGoalShareOfFrame * 100);
    std::printf("                       %5.1f %% of a %.1f ms frame at 60 frames/s\n",
                f.captureMs / kDisplayFrameMs * 100, kDisplayFrameMs);
    std::printf(
        "    grab (the frame on screen) %5.2f ms, clipboard (set) %5.2f ms, DIB %5.2f ms,"
        " file %5.2f ms\n",
        s.grab, s.clipboard, s.dib, s.write);
    std::printf("  recording a still world: %6.1f files/s\n", f.staticFilesPerSecond);
}

int Verdict(const Figures& f) {
    const double frameMs = f.framesPerSecond > 0 ? 1000.0 / f.framesPerSecond : 0;
    const bool rate = f.filesPerSecond >= kGoalFilesPerSecond;
    const bool share = frameMs > 0 && f.captureMs <= kGoalShareOfFrame * frameMs;
    std::printf("goals: files a second %s, share of a frame %s\n", rate ? "met" : "MISSED",
                share ? "met" : "MISSED");
    return rate && share ? kGoalsMet : kGoalMissed;
}

std::string WriteWorld(const QTemporaryDir& dir, const char* name, const std::string& text) {
    const std::string path = dir.filePath(name).toStdString();
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    return path;
}

int Run(const QTemporaryDir& dir) {
    const std::string folder = dir.filePath("capture").toStdString();
    OpenAppSettings()->setValue(kSettingCaptureFolder, QString::fromStdString(folder));
    Bench b;
    if (!vrml::BrowserWidget::openGLAvailable() || !StartView(b)) {
        std::fputs(kNoOpenGL, stderr);
        return kCannotRun;
    }
    const std::string world = WriteWorld(dir, "animated.wrl", AnimatedWorld());
    if (!LoadWorld(b, world)) {
        std::fprintf(stderr, kNotLoaded, world.c_str());
        return kCannotRun;
    }
    RunFor(kSettleMs);
    Figures f;
    f.framesPerSecond = FramesPerSecond(b, kPhaseMs);
    Record(b, folder, f);
    const StepTimes steps = TimeSteps(b, folder);
    f.staticFilesPerSecond = RecordStill(
        b, folder,
        WriteWorld(dir, "still.wrl", "#VRML V2.0 utf8\nShape { geometry Box { size 2 2 2 } }\n"));
    Print(f, steps);
    return Verdict(f);
}

}  // namespace

int main(int argc, char** argv) {
    // Settings and pictures go to a folder of the benchmark's own.
    QTemporaryDir dir;
    setenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8().constData(), 1);
    QApplication app(argc, argv);
    return Run(dir);
}
