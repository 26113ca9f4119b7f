#pragma once
// One walk of a scene just parsed, before the engine acts on it: every
// geometry node is mended where the engine would read past an end, and the
// scene is measured as the engine's actions will walk it, a shared node
// counted again wherever it is used.
#include <cstdint>
#include <string>
#include <vector>

class SoNode;
class SoVRMLInline;

namespace vrml {

struct InlineUse {
    SoVRMLInline* node = nullptr;
    std::uint64_t uses = 0;  // the places the walk reaches it
    int depth = 0;           // node levels above it, at the deepest of them
};

struct SceneCheck {
    std::uint64_t nodes = 0;      // each node once for every place it is used
    std::uint64_t triangles = 0;  // and lines and points, likewise
    int depth = 0;                // node levels
    std::vector<InlineUse> inlines;
    std::vector<SoNode*> geometry;  // the VRML97 geometry that was checked
    std::vector<std::string> warnings;
};

SceneCheck checkScene(SoNode* scene);

}  // namespace vrml
