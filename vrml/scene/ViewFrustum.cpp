#include "vrml/scene/ViewFrustum.h"

#include <array>
#include <cmath>

namespace vrml {
namespace {

constexpr int kCorners = 8;
constexpr int kPlanes = 6;

// How far a point in eye coordinates is outside each plane (inside: <= 0).
std::array<float, kPlanes> outside(const SbVec3f& p, float tanX, float tanY, float nearD,
                                   float farD) {
    const float depth = -p[2];  // the eye looks down -z
    return {nearD - depth,       farD > 0 ? depth - farD : -1.0f,
            p[0] - depth * tanX, -p[0] - depth * tanX,
            p[1] - depth * tanY, -p[1] - depth * tanY};
}

}  // namespace

ViewFrustum::ViewFrustum(const SbMatrix& worldToEye, float heightAngle, float aspect,
                         float nearDistance, float farDistance)
    : worldToEye_(worldToEye),
      tanX_(std::tan(heightAngle / 2.0f) * aspect),
      tanY_(std::tan(heightAngle / 2.0f)),
      near_(nearDistance),
      far_(farDistance) {}

bool ViewFrustum::touches(const SbBox3f& box, const SbMatrix& toWorld) const {
    if (box.isEmpty()) {
        return false;
    }
    SbMatrix toEye = toWorld;
    toEye.multRight(worldToEye_);
    const SbVec3f& lo = box.getMin();
    const SbVec3f& hi = box.getMax();
    std::array<bool, kPlanes> allOut;
    allOut.fill(true);
    for (int i = 0; i < kCorners; ++i) {
        const SbVec3f c((i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]);
        SbVec3f eye;
        toEye.multVecMatrix(c, eye);
        const auto out = outside(eye, tanX_, tanY_, near_, far_);
        for (int k = 0; k < kPlanes; ++k) {
            allOut[k] = allOut[k] && out[k] > 0.0f;
        }
    }
    for (bool o : allOut) {
        if (o) {
            return false;
        }
    }
    return true;
}

}  // namespace vrml
