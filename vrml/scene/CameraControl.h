#pragma once
// Where the camera stands and how it gets there: it takes the bound
// Viewpoint (moving there smoothly, or riding along when it moves), a world
// without one seen whole, the tour's visits and a record from the host, and
// gives the camera's pose and the bound viewpoint's name.
#include <functional>
#include <string>
#include <vector>

#include "vrml/scene/Camera.h"
#include "vrml/scene/CameraAnimator.h"
#include "vrml/scene/ViewpointFollower.h"

class SoNode;

namespace vrml {

class BindStack;

class CameraControl {
  public:
    struct Callbacks {
        std::function<void()> moved;   // the camera stands somewhere new
        std::function<void()> redraw;  // it rode along with its viewpoint
    };
    // root: where the viewpoints are found; transitionMs: a move's length.
    CameraControl(Camera& camera, BindStack& viewpoints, SoNode* root, int transitionMs,
                  Callbacks callbacks);

    Camera& camera() { return camera_; }
    ViewpointFollower& follower() { return follower_; }
    const std::string& boundName() const { return boundName_; }
    void clearBoundName() { boundName_.clear(); }

    void applyPose(const Pose& pose);
    void setRecord(const ViewRecord& record);  // at once, ending any move
    void stop() { animator_.stop(); }          // the camera stays where it is
    void stopFollowing() { follower_.follow(nullptr, nullptr); }

    // A viewpoint was bound (null: none). One that does not jump, bound
    // while a world is shown, only takes the camera along from now on.
    void viewpointBound(SoNode* node, bool worldShown);
    void moveToViewpoint(SoNode* node, bool animate);
    // Binds the viewpoint with that description or DEF name and moves there.
    bool bindByName(const std::string& name);
    // Where a world starts: its bound viewpoint, or the default view, or
    // far enough back to see worldBox whole.
    void placeInitialCamera(const SbBox3f& worldBox);

    // The tour: every viewpoint, or the entry view when there is none.
    int tourLength() const;
    void tourVisit(int index);

    static std::string viewpointLabel(SoNode* node);  // description, else DEF name
    std::vector<std::string> viewpointNames() const;
    // A new Viewpoint where the camera stands now, described (and, when the
    // text can be one, DEF named) name.
    SoNode* viewpointHere(const std::string& name) const;

  private:
    Pose viewpointPose(SoNode* node) const;
    void boundViewpointMoved(const Pose& from, const Pose& to);
    void moveCamera(const Pose& target, bool animate);

    Camera& camera_;
    BindStack& viewpoints_;
    SoNode* root_;
    int transitionMs_;
    Callbacks callbacks_;
    CameraAnimator animator_;
    ViewpointFollower follower_;
    std::string boundName_;
    Pose entryPose_;
};

}  // namespace vrml
