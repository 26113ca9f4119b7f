// Frame time of one world at a fixed camera: the browser in its own widget,
// and the bare engine in a plain OpenGL widget.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <QWidget>
#include <algorithm>

#include "BrowserLoad.h"
#include "EngineView.h"
#include "FrameDriver.h"
#include "Probes.h"
#include "TimedBrowserWidget.h"
#include "vrml/Browser.h"
#include "vrml/Engine.h"

namespace bench {
namespace {

constexpr const char* kCannotParse = "the engine could not parse the file";
constexpr float kAspect = static_cast<float>(kFrameWidth) / kFrameHeight;

int noOpenGL(const std::string& why) {
    answer(kKeyError, why);
    return kProbeNoOpenGL;
}

int failed(const std::string& why) {
    answer(kKeyError, why);
    return kProbeFailed;
}

// Warm-up frames first (caches are built there), then the timed ones.
int timeFrames(const MeasuredView& view, const QSurfaceFormat& format, const FrameTimer& timer,
               const ProbeRequest& request) {
    std::string error;
    if (!drawFrames(view, request.warmupFrames + request.frames, &error)) {
        return failed(error);
    }
    const std::vector<double>& all = timer.millis();
    const std::vector<double> timed(all.end() - request.frames, all.end());
    answer(kKeyMedianMs, median(timed));
    answer(kKeyMinMs, *std::min_element(timed.begin(), timed.end()));
    answer(kKeyMaxMs, *std::max_element(timed.begin(), timed.end()));
    answer(kKeyFrames, static_cast<double>(timed.size()));
    answer(kKeyFirstMs, all.front());
    answer(kKeyRenderer, rendererName(format));
    answer(kKeyCoverage, coveragePercent(view.pixels()));
    return kProbeOk;
}

SbBox3f toBox(const vrml::BoxRecord& r) {
    SbBox3f box;
    if (r[0] <= r[3] && r[1] <= r[4] && r[2] <= r[5] && r != vrml::BoxRecord{}) {
        box.setBounds(r[0], r[1], r[2], r[3], r[4], r[5]);
    }
    return box;
}

vrml::ViewRecord toRecord(const FixedView& view) {
    vrml::ViewRecord r;
    view.position.getValue(r.posX, r.posY, r.posZ);
    SbVec3f axis;
    view.orientation.getValue(axis, r.angle);
    axis.getValue(r.axisX, r.axisY, r.axisZ);
    return r;
}

}  // namespace

int browserFramesProbe(const ProbeRequest& request) {
    std::string why;
    if (!openGLContextAvailable(vrml::BrowserWidget::requiredFormat(), &why)) {
        return noOpenGL(why);
    }
    vrml::Browser browser;
    const LoadOutcome outcome = loadAndWait(browser, request.world, request.timeLimitSec);
    if (!outcome.loaded) {
        return failed(outcome.text);
    }
    browser.setCamera(toRecord(viewOfBox(toBox(browser.boundingBox()), kAspect)));
    auto* widget = new TimedBrowserWidget(browser);
    std::string error;
    const std::unique_ptr<QWidget> window = showInWindow(widget, &error);
    if (!window) {
        return failed(error);
    }
    const MeasuredView measured{[widget] { widget->requestFrame(); },
                                [widget] { return widget->timer().count(); },
                                [widget] { return widget->grabPixels(); }};
    return timeFrames(measured, vrml::BrowserWidget::requiredFormat(), widget->timer(), request);
}

int engineFramesProbe(const ProbeRequest& request) {
    std::string why;
    if (!openGLContextAvailable(EngineView::surfaceFormat(), &why)) {
        return noOpenGL(why);
    }
    vrml::initBareEngine();
    SoInput in;
    SoVRMLGroup* scene = in.openFile(request.world.c_str()) ? SoDB::readAllVRML(&in) : nullptr;
    if (scene == nullptr) {
        return failed(kCannotParse);
    }
    scene->ref();
    SoGetBoundingBoxAction bbox{SbViewportRegion(kFrameWidth, kFrameHeight)};
    bbox.apply(scene);
    auto* view = new EngineView(scene, viewOfBox(bbox.getBoundingBox(), kAspect));
    std::string error;
    const std::unique_ptr<QWidget> window = showInWindow(view, &error);
    const MeasuredView measured{[view] { view->update(); },
                                [view] { return view->timer().count(); },
                                [view] { return view->grabFramebuffer(); }};
    const int status =
        window ? timeFrames(measured, EngineView::surfaceFormat(), view->timer(), request)
               : failed(error);
    scene->unref();
    return status;
}

}  // namespace bench
