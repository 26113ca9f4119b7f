#include "vrml/script/EngineScripts.h"

#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/errors/SoDebugError.h>

#include <cstdlib>
#include <unordered_map>

#include "vrml/load/DocumentParser.h"

namespace vrml {
namespace {

// The engine asks this of every Script after an eventIn; the browser's
// own sensors have seen the events already.
void engineEvaluates(void*, SoVRMLScript*) {}

void dropMessage(const SoError*, void*) {}

// Every Script the engine makes passes here, so an entry is never stale: a
// new node at the address of a dead one overwrites it.
std::unordered_map<const SoNode*, ScriptPlace>& places() {
    static std::unordered_map<const SoNode*, ScriptPlace> map;
    return map;
}

void* createPlacedScript() {
    auto* node = new SoVRMLScript;
    const int line = currentParseLine();
    if (line > 0) {
        places()[node] = {currentParseAddress(), line};
    } else {
        places().erase(node);
    }
    return node;
}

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
    SoType::overrideType(SoVRMLScript::getClassTypeId(), &createPlacedScript);
}

ScriptPlace scriptPlace(const SoNode* script) {
    const auto it = places().find(script);
    return it == places().end() ? ScriptPlace{} : it->second;
}

}  // namespace vrml
