#pragma once
// Keeps the viewer out of the world's geometry: a WALK or FLY step stops
// before a wall (or slides along it), and WALK keeps the eye at its height
// above the ground under it, climbing steps no higher than the step height
// and falling to the ground below. EXAMINE passes through everything.
#include <optional>

#include "vrml/scene/Camera.h"
#include "vrml/scene/CollisionNodes.h"
#include "vrml/scene/Navigator.h"
#include "vrml/scene/ShapeGrids.h"

#include <Inventor/nodes/SoGroup.h>

class SoNode;

namespace vrml {

class Collider {
  public:
    // The viewer bumps into what is under these nodes (and nothing else).
    Collider(SoNode* added, SoNode* world);
    ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    // Nodes came or went: the proxies are found again.
    void sceneChanged();
    // Where a step from `from` towards `to` ends. reach: how far below the
    // viewer the ground is looked for when it falls.
    Pose step(const Pose& from, const Pose& to, NavMode mode, const AvatarSize& size, float reach);

  private:
    struct Hit {
        float distance;
        SbVec3f normal;
    };
    // touching: a Collision hit sends its collideTime.
    std::optional<Hit> cast(const SbVec3f& start, const SbVec3f& dir, float far, bool touching);
    // The nearest hit of the body moving along dir: at the eye and, walking,
    // just above the step height.
    std::optional<Hit> bodyHit(const SbVec3f& eye, const SbVec3f& dir, float far, NavMode mode,
                               const AvatarSize& size);
    SbVec3f blocked(const SbVec3f& from, const SbVec3f& move, NavMode mode, const AvatarSize& size);
    std::optional<float> groundBelow(const SbVec3f& eye, float far);

    SoGroup* scene_;
    CollisionNodes collisions_;
    ShapeGrids grids_;
};

}  // namespace vrml
