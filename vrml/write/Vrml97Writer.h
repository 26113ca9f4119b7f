#pragma once
// Writes engine nodes as the statements of a VRML97 file: the nodes, the
// PROTO declarations their instances need before them, and the ROUTEs.
#include <string>
#include <vector>

class SoNode;

namespace vrml {

class SavedUrls;

constexpr const char* kVrml97Header = "#VRML V2.0 utf8";

// topLevel: the file's top-level nodes and PROTO declarations, in order.
// False, with the reason, when a node has no VRML97 form.
bool writeVrml97(const std::vector<SoNode*>& topLevel, const SavedUrls& urls, std::string& out,
                 std::string& error);

}  // namespace vrml
