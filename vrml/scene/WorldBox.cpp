#include "vrml/scene/WorldBox.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>

#include "vrml/scene/SceneGraph.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr int kBoxNodeByNode = 256;  // top-level nodes from which the box is taken node by node

}  // namespace

std::vector<SoNode*> boxParts(const SceneGraph& graph, SoNode* world, int version) {
    std::vector<SoNode*> parts{graph.added()};
    auto* top = world != nullptr && version == 2 && world->isOfType(SoGroup::getClassTypeId())
                    ? static_cast<SoGroup*>(world)
                    : nullptr;
    if (top == nullptr || top->getNumChildren() < kBoxNodeByNode) {
        parts.push_back(graph.world());
        return parts;
    }
    for (int i = 0; i < graph.world()->getNumChildren(); ++i) {
        SoNode* child = graph.world()->getChild(i);
        if (child != world) {
            parts.push_back(child);
        }
    }
    for (int i = 0; i < top->getNumChildren(); ++i) {
        parts.push_back(top->getChild(i));
    }
    return parts;
}

SbBox3f boxAround(const std::vector<SoNode*>& parts, const SbViewportRegion& viewport) {
    SoGetBoundingBoxAction bba{viewport};
    SbBox3f box;
    for (SoNode* part : parts) {
        bba.apply(part);
        SbBox3f b = bba.getBoundingBox();
        if (!b.isEmpty()) {
            box.extendBy(b);
        }
        betweenSlices(1.0);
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
