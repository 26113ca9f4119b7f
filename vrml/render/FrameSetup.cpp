#include "vrml/render/FrameSetup.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/nodes/SoCallback.h>

#include <GL/gl.h>

#include "vrml/render/EngineTypes.h"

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

}  // namespace

FrameSetup::FrameSetup() : setup_(new SoCallback), end_(new SoCallback) {
    setup_->ref();
    end_->ref();
    setup_->setCallback(&FrameSetup::frameSetup, this);
    end_->setCallback(&FrameSetup::frameEnd, this);
}

FrameSetup::~FrameSetup() {
    setLightPaths({});
    setBoundBackground(nullptr);
    setBoundFog(nullptr);
    end_->unref();
    setup_->unref();
}

SoNode* FrameSetup::setupNode() const {
    return setup_;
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

void FrameSetup::setBoundBackground(SoNode* background) {
    if (hold(background_, background)) {
        setup_->touch();
    }
}

void FrameSetup::setBoundFog(SoNode* fog) {
    if (hold(fog_, fog)) {
        setup_->touch();
    }
}

void FrameSetup::setGlobalLights(SoNode* root, const std::vector<SoNode*>& lights) {
    std::vector<SoPath*> paths;
    for (SoNode* light : lights) {
        SoSearchAction search;
        search.setNode(light);
        search.setSearchingAll(TRUE);
        search.apply(root);
        if (SoPath* path = search.getPath()) {
            path->ref();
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

void FrameSetup::frameSetup(void* data, SoAction* action) {
    auto* self = static_cast<FrameSetup*>(data);
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) {
        return;
    }
    auto* gl = static_cast<SoGLRenderAction*>(action);
    if (self->background_ != nullptr) {
        self->background_->drawBound(gl);
    }
    if (self->fog_ != nullptr) {
        self->fog_->applyBound(gl);
    }
    self->switchOnLights(gl);
    // The engine's own draw styles skip its primitives (Box, Sphere ...);
    // the polygon mode reaches every face it draws.
    const std::string& mode = self->renderMode_;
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
