#include "vrml/script/EngineScripts.h"

#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/errors/SoDebugError.h>

#include <cstdlib>

namespace vrml {
namespace {

// The engine asks this of every Script after an eventIn; the browser's
// own sensors have seen the events already.
void engineEvaluates(void*, SoVRMLScript*) {}

void dropMessage(const SoError*, void*) {}

// The engine says once per process, at the first Script, that it has no
// script language: it says so now, to nobody.
void silenceEngineNotice() {
    SoErrorCB* previous = SoDebugError::getHandlerCallback();
    void* data = SoDebugError::getHandlerData();
    SoDebugError::setHandlerCallback(&dropMessage, nullptr);
    auto* probe = new SoVRMLScript;
    probe->ref();
    probe->url.setValue("javascript: ");
    probe->unref();
    SoDebugError::setHandlerCallback(previous, data);
}

}  // namespace

void takeOverScripts() {
    setenv("COIN_ALLOW_SPIDERMONKEY", "0", 1);
    SoVRMLScript::setScriptEvaluateCB(&engineEvaluates, nullptr);
    silenceEngineNotice();
}

}  // namespace vrml
