#pragma once
// A rotation as VRML writes it (axis and angle), from the engine's
// quaternion without the precision the engine's own text loses, so that it
// reads back as the same quaternion.
#include <string>

class SbRotation;

namespace vrml {

std::string rotationText(const SbRotation& rotation);

}  // namespace vrml
