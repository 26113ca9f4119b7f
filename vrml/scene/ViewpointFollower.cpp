#include "vrml/scene/ViewpointFollower.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/sensors/SoPathSensor.h>

namespace vrml {
namespace {

bool samePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.orientation == b.orientation;
}

}  // namespace

Pose viewpointWorldPose(SoNode* node, SoPath* path) {
    auto* vp = static_cast<SoVRMLViewpoint*>(node);
    Pose local;
    local.position = vp->position.getValue();
    local.orientation = vp->orientation.getValue();
    if (path == nullptr) {
        return local;
    }
    SoGetMatrixAction ma{SbViewportRegion(100, 100)};
    ma.apply(path);
    const SbMatrix& m = ma.getMatrix();
    Pose world;
    m.multVecMatrix(local.position, world.position);
    SbVec3f t, s;
    SbRotation r, so;
    m.getTransform(t, r, s, so);
    world.orientation = local.orientation * r;
    return world;
}

Pose rideAlong(const Pose& camera, const Pose& from, const Pose& to) {
    const SbRotation back = from.orientation.inverse();
    SbVec3f offset;
    back.multVec(camera.position - from.position, offset);
    Pose out;
    to.orientation.multVec(offset, out.position);
    out.position += to.position;
    out.orientation = camera.orientation * back * to.orientation;
    return out;
}

ViewpointFollower::ViewpointFollower(Moved moved) : moved_(std::move(moved)) {}

ViewpointFollower::~ViewpointFollower() {
    follow(nullptr, nullptr);
}

void ViewpointFollower::follow(SoNode* viewpoint, SoNode* root) {
    sensor_.reset();
    if (path_ != nullptr) {
        path_->unref();
        path_ = nullptr;
    }
    node_ = viewpoint;
    if (viewpoint == nullptr || root == nullptr) {
        return;
    }
    SoSearchAction search;
    search.setNode(viewpoint);
    search.setSearchingAll(TRUE);
    search.apply(root);
    if (SoPath* found = search.getPath()) {
        path_ = found->copy();
        path_->ref();
        sensor_ = std::make_unique<SoPathSensor>(&ViewpointFollower::changed, this);
        sensor_->attach(path_);
    }
    last_ = viewpointWorldPose(viewpoint, path_);
}

void ViewpointFollower::changed(void* self, SoSensor*) {
    static_cast<ViewpointFollower*>(self)->check();
}

void ViewpointFollower::check() {
    if (node_ == nullptr) {
        return;
    }
    const Pose now = viewpointWorldPose(node_, path_);
    if (samePose(now, last_)) {
        return;
    }
    const Pose before = last_;
    last_ = now;
    if (moved_) {
        moved_(before, now);
    }
}

}  // namespace vrml
