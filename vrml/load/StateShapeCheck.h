#pragma once
// The shapes of VRML 1.0 (and the engine's own shapes that a world may
// name) take their points, materials, normals and texture coordinates from
// the nodes traversed before them. One traversal of the scene checks each
// against what stands before it where it is reached: faces that name points
// that are not there are dropped, other indices past their end point at the
// first entry, and vertex counts are cut to the points there are.
#include <string>
#include <vector>

class SoNode;

namespace vrml {

// Warnings, one for each shape that was mended.
std::vector<std::string> mendStateShapes(SoNode* scene);

}  // namespace vrml
