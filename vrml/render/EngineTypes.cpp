#include "vrml/render/EngineTypes.h"

#include <Inventor/SbImage.h>
#include <Inventor/SoType.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLPixelTexture.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <initializer_list>

#include "vrml/render/DrawingTypes.h"
#include "vrml/render/PointNormalFaceSet.h"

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

SO_NODE_SOURCE(GlobalPointLight);

void GlobalPointLight::initClass() {
    SO_NODE_INIT_CLASS(GlobalPointLight, SoVRMLPointLight, "VRMLPointLight");
}

GlobalPointLight::GlobalPointLight() {
    SO_NODE_CONSTRUCTOR(GlobalPointLight);
    isBuiltIn = TRUE;
}

void GlobalPointLight::GLRender(SoGLRenderAction*) {}

void GlobalPointLight::switchOn(SoGLRenderAction* action) {
    SoVRMLPointLight::GLRender(action);
}

SO_NODE_SOURCE(GlobalSpotLight);

void GlobalSpotLight::initClass() {
    SO_NODE_INIT_CLASS(GlobalSpotLight, SoVRMLSpotLight, "VRMLSpotLight");
}

GlobalSpotLight::GlobalSpotLight() {
    SO_NODE_CONSTRUCTOR(GlobalSpotLight);
    isBuiltIn = TRUE;
}

void GlobalSpotLight::GLRender(SoGLRenderAction*) {}

void GlobalSpotLight::switchOn(SoGLRenderAction* action) {
    SoVRMLSpotLight::GLRender(action);
}

SO_NODE_SOURCE(TextureAppearance);

void TextureAppearance::initClass() {
    SO_NODE_INIT_CLASS(TextureAppearance, SoVRMLAppearance, "VRMLAppearance");
}

TextureAppearance::TextureAppearance() {
    SO_NODE_CONSTRUCTOR(TextureAppearance);
    isBuiltIn = TRUE;
}

bool TextureAppearance::textureHasColour() const {
    const SoNode* tex = texture.getValue();
    if (tex == nullptr) {
        return false;
    }
    SbVec2s size;
    int components = 0;
    if (tex->isOfType(SoVRMLImageTexture::getClassTypeId())) {
        const SbImage* image = static_cast<const SoVRMLImageTexture*>(tex)->getImage();
        if (image == nullptr || image->getValue(size, components) == nullptr) {
            return false;
        }
    } else if (tex->isOfType(SoVRMLPixelTexture::getClassTypeId())) {
        static_cast<const SoVRMLPixelTexture*>(tex)->image.getValue(size, components);
    }
    return components >= 3;
}

void TextureAppearance::GLRender(SoGLRenderAction* action) {
    SoVRMLAppearance::GLRender(action);
    if (material.getValue() != nullptr && textureHasColour()) {
        static const SbColor white(1, 1, 1);
        SoLazyElement::setDiffuse(action->getState(), this, 1, &white, &packer_);
    }
}

namespace {

template <typename T>
void* create() {
    return new T;
}

}  // namespace

void installEngineTypes() {
    BoundBackground::initClass();
    BoundFog::initClass();
    GlobalPointLight::initClass();
    GlobalSpotLight::initClass();
    TextureAppearance::initClass();
    BrowserNormal::initClass();
    PointNormalFaceSet::initClass();
    // Every node of these kinds that the parser makes is one of ours.
    SoType::overrideType(SoVRMLBackground::getClassTypeId(), &create<BoundBackground>);
    SoType::overrideType(SoVRMLFog::getClassTypeId(), &create<BoundFog>);
    SoType::overrideType(SoVRMLPointLight::getClassTypeId(), &create<GlobalPointLight>);
    SoType::overrideType(SoVRMLSpotLight::getClassTypeId(), &create<GlobalSpotLight>);
    SoType::overrideType(SoVRMLAppearance::getClassTypeId(), &create<TextureAppearance>);
    SoType::overrideType(SoVRMLIndexedFaceSet::getClassTypeId(), &create<PointNormalFaceSet>);
    installDrawingTypes();
}

}  // namespace vrml
