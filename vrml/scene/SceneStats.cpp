#include "vrml/scene/SceneStats.h"

#include "vrml/scene/ReplacedTypes.h"
#include "vrml/scene/SceneInventory.h"

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>

#include <vector>

namespace vrml {
namespace {

std::string describeOne(SoNode* node) {
    std::string type = engineTypeOf(node).getName().getString();
    for (const char* prefix : {"VRML", "So"}) {
        const std::string p = prefix;
        if (type.rfind(p, 0) == 0 && type.size() > p.size()) {
            type = type.substr(p.size());
        }
    }
    const std::string name = node->getName().getString();
    return name.empty() ? type : type + " " + name;
}

}  // namespace

SceneStats sceneStats(SoNode* scene) {
    return takeInventory(scene, /*intoInlines=*/true).stats;
}

std::string summarize(const SceneStats& stats, std::size_t viewpoints) {
    std::string text = "Loaded";
    if (!stats.title.empty()) {
        text += " \"" + stats.title + "\"";
    }
    text += ": " + std::to_string(stats.nodes) + " nodes, " + std::to_string(stats.shapes) +
            " shapes, " + std::to_string(viewpoints) + " viewpoints";
    if (stats.inlines > 0) {
        text += ", " + std::to_string(stats.inlines) + " inlines";
    }
    return text;
}

std::string describeScene(SoNode* node) {
    if (node == nullptr) {
        return {};
    }
    // A fragment of several nodes comes back as a plain group without a name.
    if (node->getTypeId() == SoGroup::getClassTypeId() && node->getName().getLength() == 0) {
        auto* group = static_cast<SoGroup*>(node);
        std::string text;
        for (int i = 0; i < group->getNumChildren(); ++i) {
            text += (text.empty() ? "" : ", ") + describeOne(group->getChild(i));
        }
        return text.empty() ? std::string("Group") : text;
    }
    return describeOne(node);
}

}  // namespace vrml
