// quorvane-bench-script: the cost of scripts. Prints the time of one eventIn
// through a Script into a Transform (median and p99, the script's call, its
// eventOut and the ROUTE), and the frames a second of an 800x600 view of a
// world whose Transform gets 1,000 events a second through a Script, next to
// the same world where the events go to the Transform without a Script.
// Exit status: 0 when the frame rate with the Script is within 10 % of the
// one without, 1 when not, 2 when the benchmark cannot run.
#include <Inventor/SbVec3f.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoNode.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "vrml/Browser.h"
#include "vrml/BrowserWidget.h"
#include "vrml/Engine.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCalls = 20000;
constexpr int kWarmupCalls = 500;
constexpr int kEventsPerSecond = 1000;
constexpr int kPhaseMs = 4000;
constexpr int kRounds = 3;
constexpr int kSettleMs = 1000;
constexpr int kLoadTimeoutMs = 30000;
constexpr double kGoalShare = 0.90;
constexpr int kGoalsMet = 0;
constexpr int kGoalMissed = 1;
constexpr int kCannotRun = 2;
constexpr char kNotLoaded[] = "quorvane-bench-script: the world did not load\n";
constexpr char kNoWindow[] = "quorvane-bench-script: the view drew no frame (no OpenGL?)\n";

// Boxes on a grid, one Transform moved by the events; with the Script, the
// events go to it and it moves the Transform.
std::string world(bool withScript) {
    std::string w = "#VRML V2.0 utf8\nViewpoint { position 0 0 40 }\n";
    for (int i = 0; i < 400; ++i) {
        w += "Transform { translation " + std::to_string(i % 20 - 10) + " " +
             std::to_string(i / 20 - 10) +
             " 0 children Shape { appearance Appearance { material Material {} } "
             "geometry Box { size 0.8 0.8 0.8 } } }\n";
    }
    w += "DEF Moved Transform { children Shape { geometry Sphere {} } }\n";
    if (withScript) {
        w += "DEF S Script { eventIn SFFloat set_fraction eventOut SFVec3f position\n"
             "  url \"javascript: function set_fraction(f, t) {\n"
             "    position = new SFVec3f(Math.sin(f * 6.2832) * 5, 0, 5); }\" }\n"
             "ROUTE S.position TO Moved.set_translation\n";
    }
    return w;
}

bool loadWorld(vrml::Browser& browser, const std::string& text) {
    const std::string path = "/tmp/quorvane-bench-script-" + std::to_string(getpid()) + ".wrl";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    QEventLoop loop;
    bool loaded = false;
    browser.setEventCallback([&](const vrml::BrowserEvent& e) {
        if (e.kind == vrml::BrowserEvent::Kind::Loaded ||
            e.kind == vrml::BrowserEvent::Kind::Failed) {
            loaded = e.kind == vrml::BrowserEvent::Kind::Loaded;
            loop.quit();
        }
    });
    QTimer::singleShot(kLoadTimeoutMs, &loop, &QEventLoop::quit);
    browser.load(path);
    loop.exec();
    browser.setEventCallback({});
    std::remove(path.c_str());
    return loaded;
}

// How one event is delivered: to the Script's eventIn, or to the Transform.
std::function<void(float)> eventSink(bool withScript) {
    if (withScript) {
        auto* in = static_cast<SoSFFloat*>(SoNode::getByName("S")->getField("set_fraction"));
        return [in](float f) { in->setValue(f); };
    }
    auto* moved = static_cast<SoVRMLTransform*>(SoNode::getByName("Moved"));
    return [moved](float f) { moved->translation.setValue(std::sin(f * 6.2832f) * 5, 0, 5); };
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// One eventIn at a time, each run to its end: the call, the eventOut, the ROUTE.
bool timeCalls(double& medianUs, double& p99Us) {
    vrml::Browser browser;
    if (!loadWorld(browser, world(true))) {
        return false;
    }
    const auto send = eventSink(true);
    auto* moved = static_cast<SoVRMLTransform*>(SoNode::getByName("Moved"));
    std::vector<double> times;
    for (int i = 0; i < kWarmupCalls + kCalls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        send(static_cast<float>(i % 1000) / 1000.0f);
        vrml::processSensors();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        if (i >= kWarmupCalls) {
            times.push_back(us);
        }
    }
    if (moved->translation.getValue()[2] != 5.0f) {
        return false;
    }
    medianUs = percentile(times, 0.5);
    p99Us = percentile(times, 0.99);
    return true;
}

struct Phase {
    double framesPerSecond = 0;
    double eventsPerSecond = 0;
};

// Frames drawn one after the other while the events arrive at their rate.
bool measureFrames(bool withScript, Phase& out) {
    vrml::Browser browser;
    if (!loadWorld(browser, world(withScript))) {
        return false;
    }
    QWidget window;
    window.resize(kWidth, kHeight);
    auto* view = new vrml::BrowserWidget(browser, &window);
    view->resize(kWidth, kHeight);
    window.show();
    // Frame after frame, each asked for once the last one is drawn.
    QObject::connect(view, &vrml::BrowserWidget::frameDrawn, view,
                     [view] { QTimer::singleShot(0, view, [view] { view->requestFrame(); }); });
    const auto send = eventSink(withScript);
    long long sent = 0;
    QElapsedTimer clock;
    QTimer source;
    source.setTimerType(Qt::PreciseTimer);
    QObject::connect(&source, &QTimer::timeout, [&] {
        const long long due = clock.elapsed() * kEventsPerSecond / 1000;
        for (; sent < due; ++sent) {
            send(static_cast<float>(sent % 1000) / 1000.0f);
        }
    });
    clock.start();
    source.start(1);
    view->requestFrame();
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    const int framesBefore = view->framesDrawn();
    const long long sentBefore = sent;
    QElapsedTimer phase;
    phase.start();
    QEventLoop run;
    QTimer::singleShot(kPhaseMs, &run, &QEventLoop::quit);
    run.exec();
    const double seconds = static_cast<double>(phase.elapsed()) / 1000.0;
    out.framesPerSecond = (view->framesDrawn() - framesBefore) / seconds;
    out.eventsPerSecond = static_cast<double>(sent - sentBefore) / seconds;
    return view->framesDrawn() > framesBefore;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vrml::initEngine();
    double median = 0;
    double p99 = 0;
    if (!timeCalls(median, p99)) {
        std::fputs(kNotLoaded, stderr);
        return kCannotRun;
    }
    std::printf("one eventIn through a Script into a Transform: median %.1f us, p99 %.1f us\n",
                median, p99);
    // Without and with, in turns, so that other load on the machine falls on both.
    Phase without;
    Phase with;
    for (int round = 0; round < kRounds; ++round) {
        Phase a;
        Phase b;
        if (!measureFrames(false, a) || !measureFrames(true, b)) {
            std::fputs(kNoWindow, stderr);
            return kCannotRun;
        }
        without.framesPerSecond += a.framesPerSecond / kRounds;
        without.eventsPerSecond += a.eventsPerSecond / kRounds;
        with.framesPerSecond += b.framesPerSecond / kRounds;
        with.eventsPerSecond += b.eventsPerSecond / kRounds;
    }
    const double share = with.framesPerSecond / without.framesPerSecond;
    std::printf("frames a second at %dx%d, %.0f events a second to the Transform: %.1f\n", kWidth,
                kHeight, without.eventsPerSecond, without.framesPerSecond);
    std::printf("frames a second at %dx%d, %.0f events a second through the Script: %.1f\n", kWidth,
                kHeight, with.eventsPerSecond, with.framesPerSecond);
    std::printf("with the Script: %.1f %% of the frame rate (goal: at least %.0f %%) %s\n",
                share * 100, kGoalShare * 100, share >= kGoalShare ? "met" : "MISSED");
    return share >= kGoalShare ? kGoalsMet : kGoalMissed;
}
