#pragma once
// What the browser keeps track of in a scene that has just come in, found in
// one walk: its bindable nodes, TimeSensors, global lights and Scripts, how
// many ProximitySensors and VisibilitySensors it has, and its counts for the loaded summary.
#include <cstddef>
#include <vector>

#include "vrml/scene/SceneStats.h"

class SoNode;

namespace vrml {

struct SceneInventory {
    std::vector<SoNode*> bindables;  // Viewpoint, NavigationInfo, Background, Fog, in order
    std::vector<SoNode*> timeSensors;
    std::vector<SoNode*> lights;  // PointLights and SpotLights
    std::vector<SoNode*> scripts;
    std::size_t proximitySensors = 0;
    std::size_t visibilitySensors = 0;
    SceneStats stats;
};

// The Inlines' scenes are left out unless intoInlines (the browser takes
// each when it arrives).
SceneInventory takeInventory(SoNode* scene, bool intoInlines = false);

// Adds the counts of another part of the world.
void addStats(SceneStats& into, const SceneStats& more);

}  // namespace vrml
