#pragma once
// Keeps the camera riding with the bound viewpoint when the viewpoint moves:
// its position or orientation set through ROUTEs, or a Transform above it
// animated. The camera keeps where the user took it, relative to the
// viewpoint.
#include <functional>
#include <memory>

#include "vrml/scene/Camera.h"

class SoNode;
class SoPath;
class SoPathSensor;
class SoSensor;

namespace vrml {

class ViewpointFollower {
  public:
    using Moved = std::function<void(const Pose& from, const Pose& to)>;

    explicit ViewpointFollower(Moved moved);
    ~ViewpointFollower();
    ViewpointFollower(const ViewpointFollower&) = delete;
    ViewpointFollower& operator=(const ViewpointFollower&) = delete;

    // Follows viewpoint as found under root; null stops.
    void follow(SoNode* viewpoint, SoNode* root);
    SoNode* followed() const { return node_; }
    Pose pose() const { return last_; }

  private:
    static void changed(void* self, SoSensor* sensor);
    void check();

    Moved moved_;
    SoNode* node_ = nullptr;
    SoPath* path_ = nullptr;
    std::unique_ptr<SoPathSensor> sensor_;
    Pose last_;
};

// Where a viewpoint stands in the world: its fields under the
// transformations of path (from the scene's root to the viewpoint).
Pose viewpointWorldPose(SoNode* viewpoint, SoPath* path);
// The camera c taken along when its viewpoint moves from one pose to another.
Pose rideAlong(const Pose& camera, const Pose& from, const Pose& to);

}  // namespace vrml
