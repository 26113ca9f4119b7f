#include "vrml/SceneGraph.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoOverrideElement.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformSeparator.h>

#include "vrml/EngineTypes.h"

namespace vrml {

SceneGraph::SceneGraph(Camera& camera)
    : camera_(camera),
      root_(new SoSeparator),
      setup_(new SoCallback),
      drawStyle_(new SoDrawStyle),
      headlightTurn_(new SoRotation),
      headlight_(new SoDirectionalLight),
      added_(new SoGroup),
      world_(new SoSeparator),
      avatar_(new SoSeparator),
      avatarPlace_(new SoTransform) {
    root_->ref();
    root_->setName("QuorvaneRoot");
    drawStyle_->setOverride(FALSE);
    root_->addChild(drawStyle_);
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
    followCamera();
}

SceneGraph::~SceneGraph() {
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

void SceneGraph::followCamera() { headlightTurn_->rotation.setValue(camera_.pose().orientation); }

void SceneGraph::setHeadlight(bool on) { headlight_->on.setValue(on ? TRUE : FALSE); }

bool SceneGraph::headlight() const { return headlight_->on.getValue() != FALSE; }

bool SceneGraph::setRenderMode(const std::string& mode) {
    if (mode == "Wireframe") {
        drawStyle_->style.setValue(SoDrawStyle::LINES);
        drawStyle_->lineWidth.setValue(1.0f);
        drawStyle_->setOverride(TRUE);
    } else if (mode == "Vertices") {
        drawStyle_->style.setValue(SoDrawStyle::POINTS);
        drawStyle_->pointSize.setValue(3.0f);
        drawStyle_->setOverride(TRUE);
    } else if (mode == "Flat" || mode == "Gouraud") {
        drawStyle_->style.setValue(SoDrawStyle::FILLED);
        drawStyle_->setOverride(FALSE);
    } else {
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

void SceneGraph::frameSetup(void* data, SoAction* action) {
    auto* self = static_cast<SceneGraph*>(data);
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) {
        return;
    }
    auto* gl = static_cast<SoGLRenderAction*>(action);
    if (self->renderMode_ == "Flat") {
        SoLazyElement::setShadeModel(gl->getState(), TRUE);
    }
    if (self->background_ != nullptr) {
        self->background_->drawBound(gl);
    }
    if (self->fog_ != nullptr) {
        self->fog_->applyBound(gl);
    }
}

}  // namespace vrml
