#pragma once
// Mouse and keyboard navigation: EXAMINE orbits around the world's centre,
// WALK moves on the level and turns, FLY moves along the view direction.
#include <QPoint>
#include <string>
#include <vector>

#include "vrml/scene/Camera.h"
#include "vrml/scene/HostTypes.h"

class SoNode;

namespace vrml {

enum class NavMode { Examine, Walk, Fly, None };

NavMode navModeFromTypes(const std::vector<std::string>& types);  // NavigationInfo.type
std::string navModeName(NavMode mode);

// The viewer's body, from NavigationInfo.avatarSize.
struct AvatarSize {
    float radius = 0.25f;  // how close it comes to geometry
    float eye = 1.6f;      // the eye's height above the ground
    float step = 0.75f;    // the highest step it climbs
};

// What the bound NavigationInfo asks of the browser; without one, the
// defaults.
struct NavigationChoices {
    NavMode mode = NavMode::Examine;
    bool headlight = true;
    float speed = 1.0f;
    float visibilityLimit = 0.0f;  // 0: none
    AvatarSize avatar;
};
NavigationChoices navigationChoices(SoNode* navigationInfo);

class Navigator {
  public:
    void setMode(NavMode mode) { mode_ = mode; }
    NavMode mode() const { return mode_; }
    // The scale of the world and its centre, for orbit and step sizes.
    void setWorld(const SbVec3f& center, float size, float speed);
    void setViewport(int width, int height);

    void press(QPoint pos, MouseButton button, Qt::KeyboardModifiers mods);
    // Returns true and the new pose when a drag moved the camera.
    bool drag(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, Pose& pose);
    void release();
    bool wheel(int angleDelta, Pose& pose);
    bool key(int qtKey, Qt::KeyboardModifiers mods, Pose& pose);
    bool dragging() const { return dragging_; }
    bool moved() const { return moved_; }  // the last press became a drag

  private:
    void orbit(float dx, float dy, Pose& pose) const;
    void dolly(float amount, Pose& pose) const;
    void pan(float dx, float dy, Pose& pose) const;
    void walk(float forward, float turn, Pose& pose) const;
    void fly(float forward, float turn, float pitch, Pose& pose) const;

    NavMode mode_ = NavMode::Examine;
    SbVec3f center_{0, 0, 0};
    float size_ = 10.0f;
    float speed_ = 1.0f;
    int width_ = 1;
    int height_ = 1;
    QPoint last_;
    QPoint pressAt_;
    bool dragging_ = false;
    bool moved_ = false;
};

}  // namespace vrml
