#pragma once
// The one camera both renderers use: looking down at the middle of the
// scene's box from above and in front, just far enough back that the whole
// box is in the picture.
#include <Inventor/SbBox3f.h>
#include <Inventor/SbRotation.h>
#include <Inventor/SbVec3f.h>

namespace bench {

constexpr float kViewHeightAngle = 0.785398f;  // also the browser's default field of view

struct FixedView {
    SbVec3f position;
    SbRotation orientation;
    SbVec3f direction;  // where the camera looks
    float nearDistance = 0.1f;
    float farDistance = 1000.0f;
};

// aspect: width over height of the picture.
FixedView viewOfBox(const SbBox3f& box, float aspect);

}  // namespace bench
