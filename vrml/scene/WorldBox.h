#pragma once
// The box around what the world shows, for navigation, clipping and the
// host's bounding box.
#include <Inventor/SbBox3f.h>

#include <vector>

class SoNode;
class SbViewportRegion;

namespace vrml {

class SceneGraph;

// What the box is taken of, one part at a time: the added nodes, then the
// world's slot. A VRML97 world's top-level nodes keep no state from one to
// the next, so a large one (world: its scene, version 2) is measured node by
// node, and the loading world's slices go on between them.
std::vector<SoNode*> boxParts(const SceneGraph& graph, SoNode* world, int version);
// The box around all of parts; empty when there is nothing to measure or a
// corner is not finite.
SbBox3f boxAround(const std::vector<SoNode*>& parts, const SbViewportRegion& viewport);
// The longest side of a box (10 for an empty one), never below a millimetre.
float boxSize(const SbBox3f& box);

}  // namespace vrml
