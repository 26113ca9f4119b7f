#pragma once
// The Collision nodes of a scene: each says when the viewer touched it, and
// the proxies, which the viewer bumps into in place of their children, are
// picked each on its own, where its Collision stands now.
#include <Inventor/SbVec3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetMatrixAction.h>

#include <vector>

class SoMatrixTransform;
class SoNode;
class SoPath;
class SoRayPickAction;
class SoSeparator;
class SoVRMLCollision;

namespace vrml {
class ShapeGrids;
}

namespace vrml {

class CollisionNodes {
  public:
    CollisionNodes() = default;
    ~CollisionNodes();
    CollisionNodes(const CollisionNodes&) = delete;
    CollisionNodes& operator=(const CollisionNodes&) = delete;

    // The Collisions under root (and in its Inlines), found again.
    void find(SoNode* root);
    // Each Collision above a hit sends its collideTime.
    void touched(SoPath* hitPath) const;
    struct Hit {
        float distance;
        SbVec3f normal;
        SoVRMLCollision* collision;
    };
    // The nearest proxy along the ray, within far; distance < 0: none.
    Hit nearest(const SbVec3f& start, const SbVec3f& dir, float far, ShapeGrids& grids);

  private:
    struct Proxy {
        SoVRMLCollision* collision;
        SoPath* path;  // to the Collision
        SoSeparator* placed;
        SoMatrixTransform* where;
    };
    void clear();

    std::vector<SoVRMLCollision*> collisions_;  // each held
    std::vector<Proxy> proxies_;
    SoGetMatrixAction matrix_{SbViewportRegion(1, 1)};
};

}  // namespace vrml
