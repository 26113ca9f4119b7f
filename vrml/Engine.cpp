#include "vrml/Engine.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoWWWInline.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <set>

#include "vrml/load/TextureStore.h"
#include "vrml/render/EngineTypes.h"
#include "vrml/script/EngineScripts.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr int kPausedRetryMs = 10;

// The engine opens these by their unversioned names, which exist only with
// the -dev packages; the versioned names exist on every machine.
void setLibraryNames() {
    const struct {
        const char* var;
        const char* lib;
    } names[] = {
        {"COIN_ZLIB_LIBNAME", "libz.so.1"},
        {"COIN_BZIP2_LIBNAME", "libbz2.so.1.0"},
        {"COIN_SIMAGE_LIBNAME", "libsimage.so.20"},
        {"COIN_FREETYPE2_LIBNAME", "libfreetype.so.6"},
        {"COIN_FONTCONFIG_LIBNAME", "libfontconfig.so.1"},
        {"COIN_GLU_LIBNAME", "libGLU.so.1"},
    };
    for (const auto& n : names) {
        setenv(n.var, n.lib, 0);
    }
    // Unknown node names must not make the engine look for plug-in libraries.
    setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
}

class SensorPump;
SensorPump* g_pump = nullptr;  // the one of the application

// Runs the engine's timer and delay queues from Qt's event loop.
class SensorPump : public QObject {
  public:
    explicit SensorPump(QObject* parent) : QObject(parent) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Nodes half read by a sliced parse must not see their sensors run.
            if (insideSlicePause()) {
                timer_.start(kPausedRetryMs);
                return;
            }
            processSensors();
            // The engine does not always report a change of its queues while
            // it works them off: arm for whatever is still waiting.
            schedule();
        });
        SoDB::getSensorManager()->setChangedCallback(&SensorPump::changed, this);
    }
    ~SensorPump() override {
        SoDB::getSensorManager()->setChangedCallback(nullptr, nullptr);
        g_pump = nullptr;
    }

    static void changed(void* self) { static_cast<SensorPump*>(self)->schedule(); }

    void schedule() {
        SoSensorManager* sm = SoDB::getSensorManager();
        if (sm->isDelaySensorPending()) {
            timer_.start(0);
            return;
        }
        SbTime when;
        if (sm->isTimerSensorPending(when)) {
            const double ms = (when - SbTime::getTimeOfDay()).getValue() * 1000.0;
            timer_.start(ms <= 0 ? 0 : static_cast<int>(ms));
        }
    }

  private:
    QTimer timer_;
};

// The browser fetches Inlines, images and links itself: never the engine,
// which would read local files at once, without limits or a cycle guard.
void noInline(const SbString&, void*, SoVRMLInline*) {}
void noWwwInline(const SbString&, void*, SoWWWInline*) {}
void noAnchor(const SbString&, void*, SoVRMLAnchor*) {}

void takeOverFetching() {
    SoVRMLInline::setReadAsSoFile(FALSE);
    SoVRMLInline::setFetchURLCallBack(&noInline, nullptr);
    SoWWWInline::setReadAsSoFile(FALSE);
    SoWWWInline::setFetchURLCallBack(&noWwwInline, nullptr);
    SoWWWInline::setBoundingBoxVisibility(SoWWWInline::NEVER);
    SoVRMLAnchor::setFetchURLCallBack(&noAnchor, nullptr);
    TextureStore::install();
}

}  // namespace

std::set<const void*>& clockUsers() {
    static std::set<const void*> users;
    return users;
}

void useClock(const void* user, bool needed) {
    if (needed) {
        clockUsers().insert(user);
    } else {
        clockUsers().erase(user);
    }
    SoDB::enableRealTimeSensor(clockUsers().empty() ? FALSE : TRUE);
}

bool clockRunning() {
    return !clockUsers().empty();
}

void wakeSensors() {
    if (g_pump != nullptr) {
        g_pump->schedule();
    }
}

void processSensors() {
    SoSensorManager* sm = SoDB::getSensorManager();
    sm->processTimerQueue();
    sm->processDelayQueue(TRUE);
}

void initBareEngine() {
    setLibraryNames();
    SoDB::init();
    SoNodeKit::init();
}

void initEngine() {
    static bool started = false;
    if (!started) {
        started = true;
        initBareEngine();
        // TimeSensors follow the clock at this rate (the engine's default is 12 a second).
        SoDB::setRealTimeInterval(SbTime(1.0 / 60.0));
        SoDB::enableRealTimeSensor(FALSE);
        installEngineTypes();
        takeOverFetching();
        takeOverScripts();
    }
    if (g_pump == nullptr && QCoreApplication::instance() != nullptr) {
        g_pump = new SensorPump(QCoreApplication::instance());
    }
}

}  // namespace vrml
