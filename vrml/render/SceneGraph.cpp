#include "vrml/render/SceneGraph.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoOverrideElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformSeparator.h>

#include <GL/gl.h>

#include "vrml/render/EngineTypes.h"

namespace vrml {

SceneGraph::SceneGraph(Camera& camera)
    : camera_(camera),
      root_(new SoSeparator),
      setup_(new SoCallback),
      headlightTurn_(new SoRotation),
      headlight_(new SoDirectionalLight),
      added_(new SoGroup),
      world_(new SoSeparator),
      avatar_(new SoSeparator),
      avatarPlace_(new SoTransform) {
    root_->ref();
    root_->setName("QuorvaneRoot");
    root_->addChild(camera_.node());
    setup_->setCallback(&SceneGraph::frameSetup, this);
    root_->addChild(setup_);
    auto* light = new SoTransformSeparator;
    light->addChild(headlightTurn_);
    headlight_->direction.setValue(0, 0, -1);
    headlight_->intensity.setValue(1.0f);
    light->addChild(headlight_);
    root_->addChild(light);
    root_->addChild(added_);
    root_->addChild(world_);
    avatar_->addChild(avatarPlace_);
    root_->addChild(avatar_);
    auto* end = new SoCallback;
    end->setCallback(&SceneGraph::frameEnd, this);
    root_->addChild(end);
    followCamera();
}

SceneGraph::~SceneGraph() {
    setGlobalLights({});
    setBoundBackground(nullptr);
    setBoundFog(nullptr);
    root_->unref();
}

void SceneGraph::setWorld(SoNode* scene) {
    world_->removeAllChildren();
    if (scene != nullptr) {
        world_->addChild(scene);
    }
}

void SceneGraph::followCamera() {
    headlightTurn_->rotation.setValue(camera_.pose().orientation);
}

void SceneGraph::setHeadlight(bool on) {
    headlight_->on.setValue(on ? TRUE : FALSE);
}

bool SceneGraph::headlight() const {
    return headlight_->on.getValue() != FALSE;
}

bool SceneGraph::setRenderMode(const std::string& mode) {
    if (mode != "Wireframe" && mode != "Vertices" && mode != "Flat" && mode != "Gouraud") {
        return false;
    }
    renderMode_ = mode;
    setup_->touch();  // the shading of the next frame changes
    return true;
}

void SceneGraph::setBoundBackground(BoundBackground* background) {
    if (background == background_) {
        return;
    }
    if (background != nullptr) {
        background->ref();
    }
    if (background_ != nullptr) {
        background_->unref();
    }
    background_ = background;
    setup_->touch();
}

void SceneGraph::setBoundFog(BoundFog* fog) {
    if (fog == fog_) {
        return;
    }
    if (fog != nullptr) {
        fog->ref();
    }
    if (fog_ != nullptr) {
        fog_->unref();
    }
    fog_ = fog;
    setup_->touch();
}

void SceneGraph::setAvatar(SoNode* figure) {
    while (avatar_->getNumChildren() > 1) {
        avatar_->removeChild(1);
    }
    if (figure != nullptr) {
        avatar_->addChild(figure);
    }
}

void SceneGraph::setGlobalLights(const std::vector<SoPath*>& lights) {
    for (SoPath* p : lights) {
        p->ref();
    }
    for (SoPath* p : lights_) {
        p->unref();
    }
    lights_ = lights;
    setup_->touch();
}

void SceneGraph::switchOnLights(SoGLRenderAction* action) {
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

void SceneGraph::frameSetup(void* data, SoAction* action) {
    auto* self = static_cast<SceneGraph*>(data);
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

void SceneGraph::frameEnd(void*, SoAction* action) {
    if (action->isOfType(SoGLRenderAction::getClassTypeId())) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glPointSize(1.0f);
    }
}

}  // namespace vrml
