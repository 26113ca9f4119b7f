#pragma once
// A walk over every triangle, line and point of a scene, reading what
// drawing reads; header-only, for test programs and the fuzz target.
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoShape.h>

#include <cstddef>

namespace qvtest {

inline std::size_t walkPrimitives(SoNode* root) {
    std::size_t n = 0;
    SoCallbackAction walk;
    walk.addTriangleCallback(
        SoShape::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
           const SoPrimitiveVertex*) { ++*static_cast<std::size_t*>(data); },
        &n);
    walk.addLineSegmentCallback(
        SoShape::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
            ++*static_cast<std::size_t*>(data);
        },
        &n);
    walk.addPointCallback(
        SoShape::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex*) {
            ++*static_cast<std::size_t*>(data);
        },
        &n);
    walk.apply(root);
    return n;
}

}  // namespace qvtest
