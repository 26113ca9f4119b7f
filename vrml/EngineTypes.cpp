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

// The engine rebuilds its sky on every change of these fields, from its
// sensor queue, and leaks each rebuilt face with its image; what is read
// is no change: the sky is built from it when first drawn.
SbBool BoundBackground::readInstance(SoInput* in, unsigned short flags) {
    SoField* const quiet[] = {&groundAngle, &groundColor, &skyAngle, &skyColor, &backUrl,
                              &bottomUrl,   &frontUrl,    &leftUrl,  &rightUrl, &topUrl};
    for (SoField* f : quiet) {
        f->enableNotify(FALSE);
    }
    const SbBool ok = SoVRMLBackground::readInstance(in, flags);
    for (SoField* f : quiet) {
        f->enableNotify(TRUE);
    }
    return ok;
}

void BoundBackground::drawBound(SoGLRenderAction* action) {
    SoVRMLBackground::GLRender(action);
}

SO_NODE_SOURCE(BoundFog);

void BoundFog::initClass() {
    SO_NODE_INIT_CLASS(BoundFog, SoVRMLFog, "VRMLFog");
}

BoundFog::BoundFog() {
    SO_NODE_CONSTRUCTOR(BoundFog);
    isBuiltIn = TRUE;
}

void BoundFog::GLRender(SoGLRenderAction*) {}

void BoundFog::applyBound(SoGLRenderAction* action) {
    SoVRMLFog::GLRender(action);
}

namespace {

void* createBackground() {
    return new BoundBackground;
}
void* createFog() {
    return new BoundFog;
}

}  // namespace

void installEngineTypes() {
    BoundBackground::initClass();
    BoundFog::initClass();
    // Every Background and Fog the parser makes is one of ours.
    SoType::overrideType(SoVRMLBackground::getClassTypeId(), &createBackground);
    SoType::overrideType(SoVRMLFog::getClassTypeId(), &createFog);
}

}  // namespace vrml
