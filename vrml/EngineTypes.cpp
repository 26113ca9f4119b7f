#include "vrml/EngineTypes.h"

#include <Inventor/SoType.h>
#include <Inventor/actions/SoGLRenderAction.h>

namespace vrml {

SO_NODE_SOURCE(BoundBackground);

void BoundBackground::initClass() {
    SO_NODE_INIT_CLASS(BoundBackground, SoVRMLBackground, "VRMLBackground");
}

BoundBackground::BoundBackground() {
    SO_NODE_CONSTRUCTOR(BoundBackground);
    isBuiltIn = TRUE;  // written as a plain Background
}

void BoundBackground::GLRender(SoGLRenderAction*) {}

void BoundBackground::drawBound(SoGLRenderAction* action) { SoVRMLBackground::GLRender(action); }

SO_NODE_SOURCE(BoundFog);

void BoundFog::initClass() { SO_NODE_INIT_CLASS(BoundFog, SoVRMLFog, "VRMLFog"); }

BoundFog::BoundFog() {
    SO_NODE_CONSTRUCTOR(BoundFog);
    isBuiltIn = TRUE;
}

void BoundFog::GLRender(SoGLRenderAction*) {}

void BoundFog::applyBound(SoGLRenderAction* action) { SoVRMLFog::GLRender(action); }

namespace {

void* createBackground() { return new BoundBackground; }
void* createFog() { return new BoundFog; }

}  // namespace

void installEngineTypes() {
    BoundBackground::initClass();
    BoundFog::initClass();
    // Every Background and Fog the parser makes is one of ours.
    SoType::overrideType(SoVRMLBackground::getClassTypeId(), &createBackground);
    SoType::overrideType(SoVRMLFog::getClassTypeId(), &createFog);
}

}  // namespace vrml
