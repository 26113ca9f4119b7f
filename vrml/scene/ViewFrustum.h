#pragma once
// What the camera sees: the pyramid from the eye along its view, between a
// near plane and, when there is one, a far plane. Tells whether any part of
// a box, placed in the world by a matrix, may be inside it.
#include <Inventor/SbBox3f.h>
#include <Inventor/SbMatrix.h>

namespace vrml {

class ViewFrustum {
  public:
    // heightAngle: the full vertical view angle; aspect: width over height;
    // farDistance 0: no far plane.
    ViewFrustum(const SbMatrix& worldToEye, float heightAngle, float aspect, float nearDistance,
                float farDistance);

    // False only when the whole box is outside one of the planes, so a box
    // across a corner of the pyramid may count as inside.
    bool touches(const SbBox3f& box, const SbMatrix& toWorld) const;

  private:
    SbMatrix worldToEye_;
    float tanX_;
    float tanY_;
    float near_;
    float far_;
};

}  // namespace vrml
