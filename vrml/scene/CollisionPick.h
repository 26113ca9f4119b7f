#pragma once
// A ray pick that sees the world as the viewer bumps into it: a Collision
// that does not collide is skipped whole, and so is one with a proxy (see
// CollisionNodes). Large face sets are picked through their grids
// (ShapeGrids).
#include <Inventor/SbVec3f.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSubAction.h>

namespace vrml {

class ShapeGrids;

class CollisionPick : public SoRayPickAction {
    SO_ACTION_HEADER(CollisionPick);

  public:
    // grids: where large face sets find their triangles sorted.
    explicit CollisionPick(ShapeGrids& grids);
    ~CollisionPick() override;
    // The ray from start along the unit dir, as far as far.
    void setSegment(const SbVec3f& start, const SbVec3f& dir, float far);
    ShapeGrids& grids() const { return grids_; }
    const SbVec3f& start() const { return start_; }
    const SbVec3f& end() const { return end_; }
    // Once, after every Collision type (replacements too) is known.
    static void initClass();

  private:
    ShapeGrids& grids_;
    SbVec3f start_;
    SbVec3f end_;
};

}  // namespace vrml
