#include "vrml/scene/CollisionNodes.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include "vrml/load/SceneSearch.h"
#include "vrml/scene/CollisionPick.h"

namespace vrml {

CollisionNodes::~CollisionNodes() {
    clear();
}

void CollisionNodes::clear() {
    for (Proxy& p : proxies_) {
        p.path->unref();
        p.placed->unref();
    }
    proxies_.clear();
    for (SoVRMLCollision* c : collisions_) {
        c->unref();
    }
    collisions_.clear();
}

void CollisionNodes::find(SoNode* root) {
    clear();
    SceneSearch search({SoVRMLCollision::getClassTypeId()}, true);
    search.run(root, [&](std::size_t, SoNode* node, const ScenePlace& place) {
        auto* collision = static_cast<SoVRMLCollision*>(node);
        collision->ref();
        collisions_.push_back(collision);
        if (collision->proxy.getValue() == nullptr) {
            return;
        }
        Proxy p{collision, place.newPath(), new SoSeparator, new SoMatrixTransform};
        p.path->ref();
        p.placed->ref();
        p.placed->addChild(p.where);
        p.placed->addChild(collision->proxy.getValue());
        proxies_.push_back(p);
    });
}

void CollisionNodes::touched(SoPath* hitPath) const {
    for (SoVRMLCollision* c : collisions_) {
        if (hitPath->containsNode(c)) {
            c->collideTime.setValue(SbTime::getTimeOfDay());
        }
    }
}

CollisionNodes::Hit CollisionNodes::nearest(const SbVec3f& start, const SbVec3f& dir, float far,
                                            ShapeGrids& grids) {
    Hit best{-1.0f, SbVec3f(0, 0, 0), nullptr};
    for (Proxy& p : proxies_) {
        SoVRMLCollision* collision = p.collision;
        SoNode* proxy = collision->proxy.getValue();
        if (collision->collide.getValue() == FALSE || proxy == nullptr) {
            continue;
        }
        if (p.placed->getChild(1) != proxy) {
            p.placed->replaceChild(1, proxy);  // a route set another
        }
        matrix_.apply(p.path);  // through Inlines too
        p.where->matrix.setValue(matrix_.getMatrix());
        CollisionPick pick(grids);
        pick.setSegment(start, dir, far);
        pick.apply(p.placed);
        const SoPickedPoint* hit = pick.getPickedPoint();
        if (hit == nullptr) {
            continue;
        }
        const float d = (hit->getPoint() - start).length();
        if (best.distance < 0 || d < best.distance) {
            best = Hit{d, hit->getNormal(), collision};
        }
    }
    return best;
}

}  // namespace vrml
