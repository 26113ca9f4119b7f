#include "vrml/script/EngineScripts.h"

#include <Inventor/VRMLnodes/SoVRMLScript.h>

#include <cstdlib>

namespace vrml {
namespace {

// The engine asks this of every Script after an eventIn; the browser's
// own sensors have seen the events already.
void engineEvaluates(void*, SoVRMLScript*) {}

}  // namespace

void takeOverScripts() {
    setenv("COIN_ALLOW_SPIDERMONKEY", "0", 1);
    SoVRMLScript::setScriptEvaluateCB(&engineEvaluates, nullptr);
}

}  // namespace vrml
