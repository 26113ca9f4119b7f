#pragma once
// The box around what the world shows, for navigation, clipping and the
// host's bounding box.
#include <Inventor/SbBox3f.h>

#include <initializer_list>

class SoNode;
class SbViewportRegion;

namespace vrml {

// The box around all of parts; empty when there is nothing to measure or a
// corner is not finite.
SbBox3f boxAround(std::initializer_list<SoNode*> parts, const SbViewportRegion& viewport);
// The longest side of a box (10 for an empty one), never below a millimetre.
float boxSize(const SbBox3f& box);

}  // namespace vrml
