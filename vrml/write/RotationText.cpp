#include "vrml/write/RotationText.h"

#include <Inventor/SbRotation.h>

#include <cmath>
#include <cstdio>

namespace vrml {
namespace {

constexpr double kNoTurn = 1e-12;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value == 0.0 ? 0.0 : value);  // no "-0"
    return text;
}

}  // namespace

std::string rotationText(const SbRotation& rotation) {
    const float* q = rotation.getValue();
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double s = std::sqrt(x * x + y * y + z * z);
    if (s < kNoTurn) {
        return "0 0 1 0";
    }
    // atan2 keeps its precision near a zero angle, where acos(w) does not.
    const double angle = 2.0 * std::atan2(s, w);
    return number(x / s) + " " + number(y / s) + " " + number(z / s) + " " + number(angle);
}

}  // namespace vrml
