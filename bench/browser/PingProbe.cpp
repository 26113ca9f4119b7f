// How the window answers while a large world loads: another thread posts a
// ping to the window's thread every few milliseconds and the longest wait
// for an answer is kept, from the Open until the world is loaded; with it
// how often the progress moved and the longest time it stood still, and
// then how long the first frame of the new world took to come.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "FrameDriver.h"
#include "Probes.h"
#include "vrml/Browser.h"
#include "vrml/BrowserWidget.h"

namespace bench {
namespace {

constexpr int kPingEveryMs = 5;
constexpr const char* kNoLoad = "no Loaded or Failed event within the time limit";

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Pings the receiver's thread until stopped; keeps the longest wait.
class Pinger {
  public:
    explicit Pinger(QObject* receiver) : receiver_(receiver) {
        thread_ = std::thread([this] { run(); });
    }
    ~Pinger() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    double longestMs() const { return longest_; }
    int answered() const { return answered_; }

  private:
    void run() {
        while (running_) {
            if (!waiting_.exchange(true)) {
                const Clock::time_point sent = Clock::now();
                QMetaObject::invokeMethod(
                    receiver_,
                    [this, sent] {
                        longest_ = std::max(longest_, msBetween(sent, Clock::now()));
                        ++answered_;
                        waiting_ = false;
                    },
                    Qt::QueuedConnection);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPingEveryMs));
        }
    }

    QObject* receiver_;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::atomic<bool> waiting_{false};
    double longest_ = 0;  // written on the receiver's thread only
    int answered_ = 0;
};

}  // namespace

int browserPingProbe(const ProbeRequest& request) {
    vrml::Browser browser;
    auto* widget = new vrml::BrowserWidget(browser);
    std::string error;
    const std::unique_ptr<QWidget> window = showInWindow(widget, &error);
    if (!window) {
        answer(kKeyError, error);
        return kProbeFailed;
    }
    QEventLoop loop;
    bool loaded = false;
    bool finished = false;
    int reports = 0;
    double still = 0;
    QElapsedTimer sinceMove;
    browser.setEventCallback([&](const vrml::BrowserEvent& e) {
        using Kind = vrml::BrowserEvent::Kind;
        if (e.kind == Kind::Progress || e.kind == Kind::LoadStarted) {
            still = std::max(still, sinceMove.isValid() ? sinceMove.nsecsElapsed() / 1e6 : 0.0);
            sinceMove.restart();
            reports += e.kind == Kind::Progress ? 1 : 0;
        } else if (e.kind == Kind::Loaded || e.kind == Kind::Failed) {
            still = std::max(still, sinceMove.nsecsElapsed() / 1e6);
            loaded = e.kind == Kind::Loaded;
            finished = true;
            loop.quit();
        }
    });
    QTimer::singleShot(request.timeLimitSec * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    auto pinger = std::make_unique<Pinger>(widget);
    browser.load(request.world);
    if (!finished) {
        loop.exec();
    }
    pinger->stop();
    const double loadSeconds = clock.nsecsElapsed() / 1e9;
    if (!loaded) {
        answer(kKeyError, finished ? "the world failed to load" : kNoLoad);
        return kProbeFailed;
    }
    clock.restart();
    std::string frameError;
    drawFrames(MeasuredView{[widget] { widget->requestFrame(); },
                            [widget] { return widget->framesDrawn(); },
                            [widget] { return widget->grabPixels(); }},
               1, &frameError);
    answer(kKeyFirstFrameMs, clock.nsecsElapsed() / 1e6);
    answer(kKeySeconds, loadSeconds);
    answer(kKeyLongestWaitMs, pinger->longestMs());
    answer(kKeyPings, static_cast<double>(pinger->answered()));
    answer(kKeyProgressReports, static_cast<double>(reports));
    answer(kKeyLongestStillMs, still);
    browser.setEventCallback({});
    return kProbeOk;
}

}  // namespace bench
