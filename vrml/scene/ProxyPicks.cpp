#include "vrml/scene/ProxyPicks.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include "vrml/scene/CollisionPick.h"

namespace vrml {

ProxyPicks::~ProxyPicks() {
    clear();
}

void ProxyPicks::clear() {
    for (Proxy& p : proxies_) {
        p.path->unref();
        p.placed->unref();
    }
    proxies_.clear();
}

void ProxyPicks::find(SoNode* root) {
    clear();
    SoSearchAction search;
    search.setType(SoVRMLCollision::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        auto* collision = static_cast<SoVRMLCollision*>(paths[i]->getTail());
        if (collision->proxy.getValue() == nullptr) {
            continue;
        }
        Proxy p{paths[i], new SoSeparator, new SoMatrixTransform};
        p.path->ref();
        p.placed->ref();
        p.placed->addChild(p.where);
        p.placed->addChild(collision->proxy.getValue());
        proxies_.push_back(p);
    }
}

ProxyPicks::Hit ProxyPicks::nearest(const SbVec3f& start, const SbVec3f& dir, float far,
                                    ShapeGrids& grids) {
    Hit best{-1.0f, SbVec3f(0, 0, 0), nullptr};
    for (Proxy& p : proxies_) {
        auto* collision = static_cast<SoVRMLCollision*>(p.path->getTail());
        SoNode* proxy = collision->proxy.getValue();
        if (collision->collide.getValue() == FALSE || proxy == nullptr) {
            continue;
        }
        if (p.placed->getChild(1) != proxy) {
            p.placed->replaceChild(1, proxy);  // a route set another
        }
        p.where->matrix.setValue(matrix_.toHead(p.path));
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
