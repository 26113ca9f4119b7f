#pragma once
// The engine's own text for a node (a PROTO declaration, a VRML 1.0 scene),
// without the header line it starts with.
#include <string>

class SoNode;

namespace vrml {

std::string engineText(SoNode* node, const char* header);

}  // namespace vrml
