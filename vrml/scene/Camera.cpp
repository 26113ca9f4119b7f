#include "vrml/scene/Camera.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <algorithm>
#include <cmath>

namespace vrml {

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
    if (!(radians > 0.01f && radians < 3.1f)) {
        radians = 0.785398f;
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
    node_->heightAngle.setValue(std::min(height, 3.0f));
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
        }
        nearD = std::max(nearD, farD / 100000.0f);
    }
    if (visibilityLimit > 0.0f) {
        farD = std::min(farD, visibilityLimit);
        nearD = std::min(nearD, farD * 0.5f);
    }
    node_->nearDistance.setValue(nearD);
    node_->farDistance.setValue(farD);
}

bool Camera::boxInView(const SbBox3f& box) const {
    if (box.isEmpty()) {
        return true;
    }
    SbViewVolume vv;
    const float height = node_->heightAngle.getValue();
    vv.perspective(height, aspect_, 0.01f, 1e7f);
    vv.rotateCamera(pose_.orientation);
    vv.translateCamera(pose_.position);
    return vv.intersect(box);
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
