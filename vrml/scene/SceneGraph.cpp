#include "vrml/scene/SceneGraph.h"

#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransformSeparator.h>

namespace vrml {

SceneGraph::SceneGraph(Camera& camera, SoNode* frameSetup, SoNode* frameEnd)
    : camera_(camera),
      root_(new SoSeparator),
      headlightTurn_(new SoRotation),
      headlight_(new SoDirectionalLight),
      added_(new SoGroup),
      world_(new SoSeparator),
      avatar_(new SoSeparator),
      avatarPlace_(new SoTransform) {
    root_->ref();
    root_->setName("QuorvaneRoot");
    root_->addChild(camera_.node());
    root_->addChild(frameSetup);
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
    root_->addChild(frameEnd);
    followCamera();
}

SceneGraph::~SceneGraph() {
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

void SceneGraph::setAvatar(SoNode* figure) {
    while (avatar_->getNumChildren() > 1) {
        avatar_->removeChild(1);
    }
    if (figure != nullptr) {
        avatar_->addChild(figure);
    }
}

std::vector<SoNode*> SceneGraph::shownParts() const {
    std::vector<SoNode*> parts;
    for (int i = 0; i < world_->getNumChildren(); ++i) {
        parts.push_back(world_->getChild(i));
    }
    for (int i = 0; i < added_->getNumChildren(); ++i) {
        parts.push_back(added_->getChild(i));
    }
    return parts;
}

}  // namespace vrml
