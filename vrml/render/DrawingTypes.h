#pragma once
// Installs the node types through which the browser draws as VRML97 says
// where the engine would not.

namespace vrml {

void installDrawingTypes();

}  // namespace vrml
