#include "FixedView.h"

#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

const SbVec3f kFromCentre(0.0f, 1.0f, 1.2f);  // above and in front

SbRotation pointingAt(const SbVec3f& eye, const SbVec3f& target) {
    auto* camera = new SoPerspectiveCamera;
    camera->ref();
    camera->position.setValue(eye);
    camera->pointAt(target, SbVec3f(0, 1, 0));
    const SbRotation r = camera->orientation.getValue();
    camera->unref();
    return r;
}

// How far back from the box's centre the camera must stand for every corner
// of the box to be inside the picture, with a small margin.
float fittingDistance(const SbBox3f& box, const SbRotation& orientation, float aspect) {
    SbVec3f right, up, back;
    orientation.multVec(SbVec3f(1, 0, 0), right);
    orientation.multVec(SbVec3f(0, 1, 0), up);
    orientation.multVec(SbVec3f(0, 0, 1), back);
    const float tanUp = std::tan(kViewHeightAngle / 2.0f);
    const float tanRight = tanUp * aspect;
    const SbVec3f& lo = box.getMin();
    const SbVec3f& hi = box.getMax();
    const SbVec3f centre = box.getCenter();
    float distance = 0.01f;
    for (int i = 0; i < 8; ++i) {
        const SbVec3f corner((i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1],
                             (i & 4) ? hi[2] : lo[2]);
        const SbVec3f d = corner - centre;
        const float ahead = d.dot(back);
        distance = std::max({distance, ahead + std::fabs(d.dot(right)) / tanRight,
                             ahead + std::fabs(d.dot(up)) / tanUp});
    }
    return distance * 1.05f;
}

}  // namespace

FixedView viewOfBox(const SbBox3f& box, float aspect) {
    FixedView view;
    if (box.isEmpty()) {
        view.position.setValue(0, 0, 10);
        view.direction.setValue(0, 0, -1);
        return view;
    }
    const SbVec3f centre = box.getCenter();
    SbVec3f back = kFromCentre;
    back.normalize();
    view.direction = -back;
    view.orientation = pointingAt(centre + back, centre);
    const float distance = fittingDistance(box, view.orientation, aspect);
    view.position = centre + back * distance;
    float dx, dy, dz;
    box.getSize(dx, dy, dz);
    const float radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    view.farDistance = (distance + radius) * 1.05f + 1.0f;
    view.nearDistance = std::max((distance - radius) * 0.9f, view.farDistance / 100000.0f);
    return view;
}

}  // namespace bench
