#pragma once
// Stage write (vrml/write/): takes the scene as shown, gives a VRML97 (or
// VRML 1.0) file that reads back as the same scene.
//
// Writes the world as shown (loaded, added and recorded nodes) as a VRML97
// file that reads back as the same scene, with its references still
// resolving from the new place. A VRML 1.0 world is written as VRML 1.0.
// The file is written whole or not at all.
#include <string>
#include <vector>

class SoNode;

namespace vrml {

// parts: the world's scene and each added node, in order. sourceAddress: the
// address the world came from. False, with a reason in *error, when nothing
// was written; a file already at path is then left as it was.
bool writeWorld(const std::vector<SoNode*>& parts, const std::string& sourceAddress,
                const std::string& path, std::string* error);

}  // namespace vrml
