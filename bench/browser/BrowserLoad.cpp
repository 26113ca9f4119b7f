#include "BrowserLoad.h"

#include <QEventLoop>
#include <QTimer>

#include "vrml/Browser.h"

namespace bench {
namespace {

constexpr const char* kTimedOut = "no Loaded or Failed event within the time limit";

}  // namespace

LoadOutcome loadAndWait(vrml::Browser& browser, const std::string& path, int timeLimitSec) {
    LoadOutcome outcome;
    outcome.text = kTimedOut;
    bool finished = false;
    QEventLoop loop;
    browser.setEventCallback([&](const vrml::BrowserEvent& e) {
        if (e.kind != vrml::BrowserEvent::Kind::Loaded &&
            e.kind != vrml::BrowserEvent::Kind::Failed) {
            return;
        }
        finished = true;
        outcome.loaded = e.kind == vrml::BrowserEvent::Kind::Loaded;
        outcome.text = e.text;
        loop.quit();
    });
    QTimer::singleShot(timeLimitSec * 1000, &loop, &QEventLoop::quit);
    browser.load(path);
    if (!finished) {
        loop.exec();
    }
    browser.setEventCallback({});
    return outcome;
}

}  // namespace bench
