#pragma once
// The engine's node types that the browser draws its own way: the drawing
// stage installs a subclass for each (Background, Fog, PointLight, SpotLight,
// Appearance, IndexedFaceSet), beside the replacements the parser makes
// (load/Replacements.h). The running world finds, binds and names nodes by
// the engine's types, so it never needs those subclasses.
#include <Inventor/SoType.h>

class SoNode;

namespace vrml {

// The engine's own type of a node: for a node of a replaced kind, the
// engine's type it replaces (a GlobalPointLight is a PointLight).
SoType engineTypeOf(const SoNode* node);

}  // namespace vrml
