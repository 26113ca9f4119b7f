#pragma once
// Checks a geometry node again whenever it changes, or the coordinates,
// colours, normals or texture coordinates it names do: a ROUTE or a Script
// that sets an index or a point list is mended before the engine draws,
// picks or measures with it. The check runs inside the change itself.
class SoNode;

namespace vrml {

// Starts watching a geometry node that mendGeometry() takes; a node watched
// already stays watched once. The watch ends with the node.
void guardGeometry(SoNode* geometry);

// Geometry nodes watched now (for tests).
int guardedGeometryCount();

}  // namespace vrml
