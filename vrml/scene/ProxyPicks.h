#pragma once
// The proxies of a scene's Collision nodes, which the viewer bumps into in
// place of their children. Each is picked on its own, where its Collision
// stands now.
#include <Inventor/SbVec3f.h>

#include <vector>

#include "vrml/scene/PathMatrix.h"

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

class ProxyPicks {
  public:
    ProxyPicks() = default;
    ~ProxyPicks();
    ProxyPicks(const ProxyPicks&) = delete;
    ProxyPicks& operator=(const ProxyPicks&) = delete;

    // The Collisions under root with a proxy, found again.
    void find(SoNode* root);
    struct Hit {
        float distance;
        SbVec3f normal;
        SoVRMLCollision* collision;
    };
    // The nearest proxy along the ray, within far; distance < 0: none.
    Hit nearest(const SbVec3f& start, const SbVec3f& dir, float far, ShapeGrids& grids);

  private:
    struct Proxy {
        SoPath* path;  // to the Collision
        SoSeparator* placed;
        SoMatrixTransform* where;
    };
    void clear();

    std::vector<Proxy> proxies_;
    PathMatrix matrix_;
};

}  // namespace vrml
