// Load time and peak memory of one world: through the browser, or through
// the engine's bare parse.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>

#include <QElapsedTimer>

#include "BrowserLoad.h"
#include "Probes.h"
#include "ProcessMemory.h"
#include "vrml/Browser.h"
#include "vrml/Engine.h"

namespace bench {
namespace {

constexpr const char* kCannotOpen = "the engine cannot open the file";
constexpr const char* kCannotParse = "the engine could not parse the file";

void answerLoad(const QElapsedTimer& clock, std::int64_t startKb) {
    answer(kKeySeconds, static_cast<double>(clock.nsecsElapsed()) / 1e9);
    answer(kKeyPeakKb, static_cast<double>(peakResidentKb()));
    answer(kKeyStartKb, static_cast<double>(startKb));
}

}  // namespace

int browserLoadProbe(const ProbeRequest& request) {
    vrml::Browser browser;
    const std::int64_t startKb = currentResidentKb();
    QElapsedTimer clock;
    clock.start();
    const LoadOutcome outcome = loadAndWait(browser, request.world, request.timeLimitSec);
    if (!outcome.loaded) {
        answer(kKeyError, outcome.text);
        return kProbeFailed;
    }
    answerLoad(clock, startKb);
    answer(kKeySummary, outcome.text);
    return kProbeOk;
}

int engineLoadProbe(const ProbeRequest& request) {
    vrml::initBareEngine();
    const std::int64_t startKb = currentResidentKb();
    QElapsedTimer clock;
    clock.start();
    SoInput in;
    if (!in.openFile(request.world.c_str())) {
        answer(kKeyError, kCannotOpen);
        return kProbeFailed;
    }
    SoVRMLGroup* root = SoDB::readAllVRML(&in);
    if (root == nullptr) {
        answer(kKeyError, kCannotParse);
        return kProbeFailed;
    }
    answerLoad(clock, startKb);
    root->ref();
    answer(kKeySummary, std::to_string(root->getNumChildren()) + " top-level nodes");
    root->unref();
    return kProbeOk;
}

}  // namespace bench
