#pragma once
// Mends a VRML97 geometry node that the engine would read past the end of:
// faces and lines that name points their node lacks are dropped (their
// colour, normal and texture indices kept in step), an ElevationGrid loses
// the rows its heights do not fill, and colours, normals or texture
// coordinates too few for what is kept are let go (the shape is drawn with
// the material's colour, made normals, default texture coordinates), as is
// an attribute node without entries.
#include <cstdint>
#include <string>

class SoNode;

namespace vrml {

// IndexedFaceSet, IndexedLineSet, PointSet or ElevationGrid.
bool isMendedGeometry(const SoNode* node);

// The warning that names the node and what was dropped; empty when nothing
// was wrong.
std::string mendGeometry(SoNode* geometry);

// The triangles (lines, points) the engine makes of one geometry node.
std::uint64_t geometryPrimitives(SoNode* geometry);

// "IndexedFaceSet Walls", or the type alone for a node without a name.
std::string nodeLabel(const SoNode* node);

}  // namespace vrml
