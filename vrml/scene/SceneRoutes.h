#pragma once
// The ROUTEs of a scene, read back from the field connections the engine
// made for them: every connection from a field or event output of one
// written node to a field of another (fan-in and fan-out included).
#include <functional>
#include <string>
#include <vector>

class SoFieldContainer;
class SoNode;

namespace vrml {

struct SceneRoute {
    SoNode* from = nullptr;
    std::string fromField;
    SoNode* to = nullptr;
    std::string toField;
};

// The node a field container stands for in the written file: the node
// itself, or the node written for a PROTO instance; null when it is not
// written (a node inside a PROTO instance, the engine's own objects).
using RouteEnd = std::function<SoNode*(SoFieldContainer*)>;

// The connections leaving each of sources, in order; both ends must map to
// a written node through end.
std::vector<SceneRoute> sceneRoutes(const std::vector<SoFieldContainer*>& sources,
                                    const RouteEnd& end);

}  // namespace vrml
