#include "vrml/scene/Camera.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <algorithm>
#include <cmath>

namespace vrml {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDefaultFieldOfView = 0.785398f;

}  // namespace

ViewRecord toRecord(const Pose& pose) {
    ViewRecord r;
    pose.position.getValue(r.posX, r.posY, r.posZ);
    SbVec3f axis;
    float angle = 0;
    pose.orientation.getValue(axis, angle);
    axis.getValue(r.axisX, r.axisY, r.axisZ);
    r.angle = angle;
    return r;
}

Pose toPose(const ViewRecord& r) {
    Pose p;
    p.position.setValue(r.posX, r.posY, r.posZ);
    SbVec3f axis(r.axisX, r.axisY, r.axisZ);
    if (axis.length() <= 0.0f || !std::isfinite(axis.length()) || !std::isfinite(r.angle)) {
        p.orientation = SbRotation::identity();  // a zero axis means no turn
    } else {
        axis.normalize();
        p.orientation = SbRotation(axis, r.angle);
    }
    if (!std::isfinite(p.position.length())) {
        p.position.setValue(0, 0, 0);
    }
    return p;
}

SbRotation lookAlong(const SbVec3f& dirIn, const SbVec3f& up) {
    SbVec3f dir = dirIn;
    if (dir.normalize() == 0.0f) {
        return SbRotation::identity();
    }
    SbRotation turn(SbVec3f(0, 0, -1), dir);
    // Keep the camera's up as close to the world's up as the direction allows.
    SbVec3f camUp;
    turn.multVec(SbVec3f(0, 1, 0), camUp);
    SbVec3f wantUp = up - dir * up.dot(dir);
    if (wantUp.normalize() == 0.0f) {
        return turn;
    }
    return turn * SbRotation(camUp, wantUp);
}

Camera::Camera() : node_(new SoPerspectiveCamera) {
    node_->ref();
    node_->viewportMapping = SoCamera::LEAVE_ALONE;
    record_ = toRecord(pose_);
    apply();
}

Camera::~Camera() {
    node_->unref();
}

void Camera::setRecord(const ViewRecord& record) {
    record_ = record;
    pose_ = toPose(record);
    apply();
}

void Camera::setPose(const Pose& pose) {
    pose_ = pose;
    record_ = toRecord(pose);
    apply();
}

void Camera::setFieldOfView(float radians) {
    if (!(radians > 0.0f && radians < kPi)) {
        radians = kDefaultFieldOfView;
    }
    fieldOfView_ = radians;
    apply();
}

void Camera::setAspect(float aspect) {
    aspect_ = aspect > 0 ? aspect : 1.0f;
    apply();
}

void Camera::apply() {
    node_->position.setValue(pose_.position);
    node_->orientation.setValue(pose_.orientation);
    node_->aspectRatio.setValue(aspect_);
    // The field of view applies to the smaller side of the window.
    float height = fieldOfView_;
    if (aspect_ < 1.0f) {
        height = 2.0f * std::atan(std::tan(fieldOfView_ / 2.0f) / aspect_);
    }
    node_->heightAngle.setValue(std::min(height, kPi * 0.999f));
}

void Camera::fitClipping(const SbBox3f& box, float avatarRadius, float visibilityLimit) {
    float nearD = avatarRadius > 0 ? avatarRadius * 0.5f : 0.125f;
    float farD = 1000.0f;
    if (!box.isEmpty()) {
        SbVec3f dir;
        pose_.orientation.multVec(SbVec3f(0, 0, -1), dir);
        const SbVec3f& lo = box.getMin();
        const SbVec3f& hi = box.getMax();
        float maxAlong = 0.0f;
        float minAlong = 1e30f;
        for (int i = 0; i < 8; ++i) {
            SbVec3f c((i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]);
            const float along = (c - pose_.position).dot(dir);
            maxAlong = std::max(maxAlong, along);
            minAlong = std::min(minAlong, along);
        }
        farD = std::max(maxAlong * 1.05f + 1.0f, nearD * 10.0f);
        if (minAlong > nearD) {
            nearD = std::max(nearD, minAlong * 0.9f);
        } else if (minAlong > 0.0f) {
            nearD = minAlong * 0.9f;  // a small model seen from close by
        }
        nearD = std::max(nearD, farD / 100000.0f);
    }
    if (visibilityLimit > 0.0f) {
        farD = std::min(farD, visibilityLimit);
        nearD = std::min(nearD, farD * 0.5f);
    }
    // Set only when they change: each setting asks for another frame.
    if (node_->nearDistance.getValue() != nearD) {
        node_->nearDistance.setValue(nearD);
    }
    if (node_->farDistance.getValue() != farD) {
        node_->farDistance.setValue(farD);
    }
}

bool Camera::boxInView(const SbBox3f& box, const Pose& from) const {
    if (box.isEmpty()) {
        return true;
    }
    SbViewVolume vv;
    const float height = node_->heightAngle.getValue();
    vv.perspective(height, aspect_, 0.01f, 1e7f);
    vv.rotateCamera(from.orientation);
    vv.translateCamera(from.position);
    return vv.intersect(box);
}

ViewFrustum Camera::frustum(float nearDistance, float farDistance) const {
    SbMatrix eyeToWorld;
    eyeToWorld.setTransform(pose_.position, pose_.orientation, SbVec3f(1, 1, 1));
    return ViewFrustum(eyeToWorld.inverse(), node_->heightAngle.getValue(), aspect_, nearDistance,
                       farDistance);
}

Pose Camera::entryPose(const SbBox3f& box, float nearDistance) const {
    const Pose standard;
    float dx = 0, dy = 0, dz = 0;
    if (!box.isEmpty()) {
        box.getSize(dx, dy, dz);
    }
    if (box.isEmpty() || std::max({dx, dy, dz}) <= 0.0f) {
        return standard;  // nothing there yet, or no more than a point
    }
    const float size = std::max({dx, dy, dz, 0.001f});
    SbBox3f around = box;  // the model, and the space the near plane needs in front of it
    around.extendBy(box.getMin() - SbVec3f(nearDistance, nearDistance, nearDistance));
    around.extendBy(box.getMax() + SbVec3f(nearDistance, nearDistance, nearDistance));
    const bool inside = around.intersect(standard.position);
    const bool farAway = (box.getCenter() - standard.position).length() > size * 20;
    if (inside || farAway || !boxInView(box, standard)) {
        return poseViewingBox(box);
    }
    return standard;
}

Pose Camera::poseViewingBox(const SbBox3f& box) const {
    Pose p;
    p.orientation = SbRotation::identity();
    const SbVec3f center = box.getCenter();
    float dx, dy, dz;
    box.getSize(dx, dy, dz);
    const float radius = std::max(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 0.01f);
    const float half = std::min(fieldOfView_, 3.0f) / 2.0f;
    const float dist = radius / std::sin(half);
    p.position = center + SbVec3f(0, 0, dist);
    return p;
}

}  // namespace vrml
