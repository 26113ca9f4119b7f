#include "vrml/render/FrameSetup.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <GL/gl.h>

#include "vrml/render/BackgroundDrawer.h"
#include "vrml/render/EngineTypes.h"
#include "vrml/render/PixelLighting.h"
#include "vrml/scene/Camera.h"

namespace vrml {
namespace {

// Holds a node of type T (one of the browser's own) in *held, or none.
template <typename T>
bool hold(T*& held, SoNode* node) {
    T* next =
        (node != nullptr && node->isOfType(T::getClassTypeId())) ? static_cast<T*>(node) : nullptr;
    if (next == held) {
        return false;
    }
    if (next != nullptr) {
        next->ref();
    }
    if (held != nullptr) {
        held->unref();
    }
    held = next;
    return true;
}

// The path from root to node, referenced; null when node is not under root.
SoPath* pathTo(SoNode* root, SoNode* node) {
    if (root == nullptr || node == nullptr) {
        return nullptr;
    }
    SoSearchAction search;
    search.setNode(node);
    search.setSearchingAll(TRUE);
    search.apply(root);
    SoPath* path = search.getPath();
    if (path != nullptr) {
        path->ref();
    }
    return path;
}

}  // namespace

FrameSetup::FrameSetup(const Camera& camera)
    : camera_(camera),
      start_(new SoGroup),
      setup_(new SoCallback),
      end_(new SoCallback),
      backgroundDrawer_(std::make_unique<BackgroundDrawer>()),
      lighting_(std::make_unique<PixelLighting>()) {
    start_->ref();
    end_->ref();
    start_->addChild(lighting_->node());
    start_->addChild(setup_);
    setup_->setCallback(&FrameSetup::frameSetup, this);
    end_->setCallback(&FrameSetup::frameEnd, this);
    updateLighting();
}

FrameSetup::~FrameSetup() {
    setLightPaths({});
    setBoundBackground(nullptr, nullptr);
    setBoundFog(nullptr);
    end_->unref();
    start_->unref();
}

SoNode* FrameSetup::setupNode() const {
    return start_;
}

SoNode* FrameSetup::endNode() const {
    return end_;
}

bool FrameSetup::setRenderMode(const std::string& mode) {
    if (mode != "Wireframe" && mode != "Vertices" && mode != "Flat" && mode != "Gouraud") {
        return false;
    }
    renderMode_ = mode;
    setup_->touch();  // the shading of the next frame changes
    return true;
}

void FrameSetup::setBoundBackground(SoNode* root, SoNode* background) {
    if (hold(background_, background)) {
        setBackgroundPath(pathTo(root, background_));
        setup_->touch();
    }
}

void FrameSetup::setBackgroundPath(SoPath* path) {
    if (backgroundPath_ != nullptr) {
        backgroundPath_->unref();
    }
    backgroundPath_ = path;
}

void FrameSetup::setBoundFog(SoNode* fog) {
    if (hold(fog_, fog)) {
        setup_->touch();
    }
}

// Light for every pixel where it depends on the place: with PointLights or
// SpotLights on. Directional light alone is lit at the corners of faces,
// which keeps large worlds as fast as the engine draws them.
void FrameSetup::setPixelLighting(bool allowed) {
    pixelLightingAllowed_ = allowed;
    updateLighting();
}

void FrameSetup::updateLighting() {
    lighting_->setEnabled(pixelLightingAllowed_ && !lights_.empty());
}

void FrameSetup::setGlobalLights(SoNode* root, const std::vector<SoNode*>& lights) {
    std::vector<SoPath*> paths;
    for (SoNode* light : lights) {
        if (SoPath* path = pathTo(root, light)) {
            paths.push_back(path);
        }
    }
    setLightPaths(paths);
    for (SoPath* p : paths) {
        p->unref();
    }
}

void FrameSetup::setLightPaths(const std::vector<SoPath*>& lights) {
    for (SoPath* p : lights) {
        p->ref();
    }
    for (SoPath* p : lights_) {
        p->unref();
    }
    lights_ = lights;
    updateLighting();
    setup_->touch();
}

void FrameSetup::switchOnLights(SoGLRenderAction* action) {
    if (lights_.empty()) {
        return;
    }
    SoState* state = action->getState();
    SoGetMatrixAction matrices(action->getViewportRegion());
    for (SoPath* path : lights_) {
        matrices.apply(path);
        SoModelMatrixElement::set(state, setup_, matrices.getMatrix());
        SoNode* light = path->getTail();
        if (light->isOfType(GlobalPointLight::getClassTypeId())) {
            static_cast<GlobalPointLight*>(light)->switchOn(action);
        } else if (light->isOfType(GlobalSpotLight::getClassTypeId())) {
            static_cast<GlobalSpotLight*>(light)->switchOn(action);
        }
    }
    SoModelMatrixElement::makeIdentity(state, setup_);
}

void FrameSetup::drawBackground(SoGLRenderAction* action) {
    SbRotation parents = SbRotation::identity();
    if (backgroundPath_ != nullptr) {
        SoGetMatrixAction matrix(action->getViewportRegion());
        matrix.apply(backgroundPath_);
        SbVec3f t, s;
        SbRotation so;
        matrix.getMatrix().getTransform(t, parents, s, so);
    }
    BackgroundView view;
    view.orientation = camera_.pose().orientation * parents.inverse();
    view.heightAngle = camera_.node()->heightAngle.getValue();
    view.aspect = camera_.node()->aspectRatio.getValue();
    backgroundDrawer_->draw(action, background_, view);
}

FrameLook FrameSetup::frameLook() const {
    FrameLook look;
    look.flat = renderMode_ == "Flat";
    if (fog_ != nullptr && fog_->visibilityRange.getValue() > 0) {
        look.fogType = fog_->fogType.getValue() == "EXPONENTIAL" ? 2 : 1;
        look.fogRange = fog_->visibilityRange.getValue();
        fog_->color.getValue().getValue(look.fogColour[0], look.fogColour[1], look.fogColour[2]);
    }
    return look;
}

void FrameSetup::frameSetup(void* data, SoAction* action) {
    auto* self = static_cast<FrameSetup*>(data);
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) {
        return;
    }
    auto* gl = static_cast<SoGLRenderAction*>(action);
    // Transparent shapes are drawn last, along their paths from the root
    // (this node is off those paths): the background stays behind what is
    // drawn already.
    if (self->background_ != nullptr && action->getCurPathCode() != SoAction::OFF_PATH) {
        self->drawBackground(gl);
    }
    if (self->fog_ != nullptr) {
        self->fog_->applyBound(gl);
    }
    self->switchOnLights(gl);
    // The engine's own draw styles skip its primitives (Box, Sphere ...);
    // the polygon mode reaches every face it draws.
    const std::string& mode = self->renderMode_;
    PixelLighting::setFrame(gl->getState(), self->frameLook(), self->lighting_->enabled());
    if (mode == "Flat") {
        SoLazyElement::setShadeModel(gl->getState(), TRUE);
    }
    glPolygonMode(GL_FRONT_AND_BACK, mode == "Wireframe"  ? GL_LINE
                                     : mode == "Vertices" ? GL_POINT
                                                          : GL_FILL);
    glPointSize(mode == "Vertices" ? 3.0f : 1.0f);
}

void FrameSetup::frameEnd(void*, SoAction* action) {
    if (action->isOfType(SoGLRenderAction::getClassTypeId())) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glPointSize(1.0f);
    }
}

}  // namespace vrml
