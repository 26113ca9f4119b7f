#include "vrml/scene/CameraControl.h"

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoSearchAction.h>

#include "vrml/scene/BindStack.h"
#include "vrml/scene/WorldBox.h"

namespace vrml {
namespace {

constexpr float kDefaultFieldOfView = 0.785398f;
// A world whose centre is farther than this many times its size from the
// default view is shown whole instead.
constexpr float kFarWorld = 20.0f;

}  // namespace

CameraControl::CameraControl(Camera& camera, BindStack& viewpoints, SoNode* root, int transitionMs,
                             Callbacks callbacks)
    : camera_(camera),
      viewpoints_(viewpoints),
      root_(root),
      transitionMs_(transitionMs),
      callbacks_(std::move(callbacks)),
      follower_([this](const Pose& from, const Pose& to) { boundViewpointMoved(from, to); }) {}

void CameraControl::applyPose(const Pose& pose) {
    camera_.setPose(pose);
    callbacks_.moved();
}

void CameraControl::setRecord(const ViewRecord& record) {
    animator_.stop();
    camera_.setRecord(record);
    callbacks_.moved();
}

void CameraControl::viewpointBound(SoNode* node, bool worldShown) {
    if (node == nullptr) {
        return;
    }
    auto* vp = static_cast<SoVRMLViewpoint*>(node);
    if (vp->jump.getValue() == FALSE && worldShown && camera_.pose().position.length() > 0) {
        boundName_ = viewpointLabel(node);
        follower_.follow(node, root_);
        return;
    }
    moveToViewpoint(node, true);
}

Pose CameraControl::viewpointPose(SoNode* node) const {
    if (node == follower_.followed()) {
        return follower_.pose();
    }
    SoSearchAction search;
    search.setNode(node);
    search.setSearchingAll(TRUE);
    search.apply(root_);
    return viewpointWorldPose(node, search.getPath());
}

// The bound viewpoint moved: the camera rides along, unless it is on its
// way somewhere.
void CameraControl::boundViewpointMoved(const Pose& from, const Pose& to) {
    if (animator_.running()) {
        return;
    }
    applyPose(rideAlong(camera_.pose(), from, to));
    callbacks_.redraw();
}

std::string CameraControl::viewpointLabel(SoNode* node) {
    auto* vp = static_cast<SoVRMLViewpoint*>(node);
    std::string name = vp->description.getValue().getString();
    if (name.empty()) {
        name = node->getName().getString();
    }
    return name;
}

std::vector<std::string> CameraControl::viewpointNames() const {
    std::vector<std::string> names;
    for (SoNode* node : viewpoints_.known()) {
        names.push_back(viewpointLabel(node));
    }
    return names;
}

void CameraControl::moveToViewpoint(SoNode* node, bool animate) {
    auto* vp = static_cast<SoVRMLViewpoint*>(node);
    follower_.follow(node, root_);
    camera_.setFieldOfView(vp->fieldOfView.getValue());
    boundName_ = viewpointLabel(node);
    moveCamera(viewpointPose(node), animate);
}

void CameraControl::moveCamera(const Pose& target, bool animate) {
    if (!animate || transitionMs_ <= 0) {
        animator_.stop();
        applyPose(target);
        return;
    }
    animator_.start(camera_.pose(), target, transitionMs_, [this](const Pose& p) { applyPose(p); });
}

void CameraControl::placeInitialCamera(const SbBox3f& worldBox) {
    if (SoNode* vp = viewpoints_.bound()) {
        animator_.stop();
        follower_.follow(vp, root_);
        camera_.setFieldOfView(static_cast<SoVRMLViewpoint*>(vp)->fieldOfView.getValue());
        boundName_ = viewpointLabel(vp);
        applyPose(viewpointPose(vp));
    } else {
        camera_.setFieldOfView(kDefaultFieldOfView);
        Pose p;  // the VRML default view
        if (!camera_.boxInView(worldBox) ||
            (!worldBox.isEmpty() && boxSize(worldBox) > 0 &&
             (worldBox.getCenter() - p.position).length() > boxSize(worldBox) * kFarWorld)) {
            p = camera_.poseViewingBox(worldBox);
        }
        applyPose(p);
    }
    entryPose_ = camera_.pose();
}

bool CameraControl::bindByName(const std::string& name) {
    for (SoNode* node : viewpoints_.known()) {
        const auto* vp = static_cast<SoVRMLViewpoint*>(node);
        if (name == vp->description.getValue().getString() || name == node->getName().getString()) {
            viewpoints_.bind(node);
            moveToViewpoint(node, true);
            return true;
        }
    }
    return false;
}

int CameraControl::tourLength() const {
    const int n = static_cast<int>(viewpoints_.known().size());
    return n == 0 ? 1 : n;
}

void CameraControl::tourVisit(int index) {
    const std::vector<SoNode*>& known = viewpoints_.known();
    if (known.empty()) {
        boundName_.clear();
        moveCamera(entryPose_, true);
        return;
    }
    SoNode* node = known[static_cast<size_t>(index)];
    viewpoints_.bind(node);
    moveToViewpoint(node, true);
}

SoNode* CameraControl::viewpointHere(const std::string& name) const {
    auto* vp = new SoVRMLViewpoint;
    const Pose p = camera_.pose();
    vp->position.setValue(p.position);
    vp->orientation.setValue(p.orientation);
    vp->fieldOfView.setValue(camera_.fieldOfView());
    vp->description.setValue(name.c_str());
    if (SbName::isBaseNameStartChar(name.empty() ? '0' : name[0])) {
        vp->setName(SbName(name.c_str()));
    }
    return vp;
}

}  // namespace vrml
