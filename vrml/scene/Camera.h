#pragma once
// The browser's one camera: a perspective camera outside the world, with the
// pose kept as the record the host reads and writes, so a record read and
// written back returns the camera exactly.
#include <Inventor/SbBox3f.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbVec3f.h>

#include "vrml/scene/HostTypes.h"
#include "vrml/scene/ViewFrustum.h"

class SoPerspectiveCamera;

namespace vrml {

struct Pose {
    SbVec3f position{0, 0, 10};
    SbRotation orientation = SbRotation::identity();
};

class Camera {
  public:
    Camera();
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    SoPerspectiveCamera* node() const { return node_; }

    ViewRecord record() const { return record_; }
    void setRecord(const ViewRecord& record);

    Pose pose() const { return pose_; }
    void setPose(const Pose& pose);

    // VRML field of view: the smaller of the two view angles, in radians.
    void setFieldOfView(float radians);
    float fieldOfView() const { return fieldOfView_; }
    void setAspect(float aspect);
    // Near and far planes around the box; visibilityLimit 0 means none.
    void fitClipping(const SbBox3f& box, float avatarRadius, float visibilityLimit);
    bool boxInView(const SbBox3f& box, const Pose& from) const;
    // What the camera sees now between these distances (far 0: no end).
    ViewFrustum frustum(float nearDistance, float farDistance) const;
    // Moves back from the box until all of it is in view.
    Pose poseViewingBox(const SbBox3f& box) const;
    // The VRML default view, unless the box cannot be seen from there (out
    // of view, far away, or around the viewer): then the box seen whole.
    Pose entryPose(const SbBox3f& box, float nearDistance) const;

  private:
    void apply();

    SoPerspectiveCamera* node_;
    Pose pose_;
    ViewRecord record_;
    float fieldOfView_ = 0.785398f;
    float aspect_ = 1.0f;
};

ViewRecord toRecord(const Pose& pose);
Pose toPose(const ViewRecord& record);
// The rotation that turns the default view direction (0, 0, -1) towards dir.
SbRotation lookAlong(const SbVec3f& dir, const SbVec3f& up = SbVec3f(0, 1, 0));

}  // namespace vrml
