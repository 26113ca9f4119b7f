#pragma once
// Mends a VRML97 geometry node that the engine would read past the end of:
// faces and lines that name entries their nodes lack are dropped (their
// colour, normal and texture indices kept in step), an ElevationGrid loses
// the rows its heights or colours do not fill, and a colour node too short
// for a PointSet, or one without colours, is let go.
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
