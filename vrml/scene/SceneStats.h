#pragma once
// Counts of a scene, for the loaded summary and for describing nodes.
#include <cstddef>
#include <string>

class SoNode;

namespace vrml {

struct SceneStats {
    std::size_t nodes = 0;
    std::size_t shapes = 0;
    std::size_t inlines = 0;
    std::string title;  // the first WorldInfo's title
};

SceneStats sceneStats(SoNode* scene);
// "Loaded: 152 nodes, 12 shapes, 4 viewpoints" and the title when there is one.
std::string summarize(const SceneStats& stats, std::size_t viewpoints);
// The type and DEF name of a node, e.g. "PointLight lightsNode"; for a group
// made of several nodes, each of its children's.
std::string describeScene(SoNode* node);

}  // namespace vrml
