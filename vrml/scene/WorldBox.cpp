#include "vrml/scene/WorldBox.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <algorithm>
#include <cmath>

namespace vrml {

SbBox3f boxAround(std::initializer_list<SoNode*> parts, const SbViewportRegion& viewport) {
    SoGetBoundingBoxAction bba{viewport};
    SbBox3f box;
    for (SoNode* part : parts) {
        bba.apply(part);
        SbBox3f b = bba.getBoundingBox();
        if (!b.isEmpty()) {
            box.extendBy(b);
        }
    }
    if (!box.isEmpty()) {
        const SbVec3f lo = box.getMin();
        const SbVec3f hi = box.getMax();
        if (!std::isfinite(lo.length()) || !std::isfinite(hi.length())) {
            box.makeEmpty();
        }
    }
    return box;
}

float boxSize(const SbBox3f& box) {
    if (box.isEmpty()) {
        return 10.0f;
    }
    float x, y, z;
    box.getSize(x, y, z);
    return std::max({x, y, z, 0.001f});
}

}  // namespace vrml
