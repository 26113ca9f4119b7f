#include "vrml/SceneStats.h"

#include "vrml/EngineTypes.h"

#include <Inventor/VRMLnodes/SoVRMLGeometry.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLWorldInfo.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoShape.h>

#include <unordered_set>
#include <vector>

namespace vrml {
namespace {

void visit(SoNode* node, SceneStats& s, std::unordered_set<SoNode*>& seen) {
    if (node == nullptr || !seen.insert(node).second) {
        return;
    }
    ++s.nodes;
    if (node->isOfType(SoVRMLShape::getClassTypeId()) ||
        node->isOfType(SoShape::getClassTypeId())) {
        ++s.shapes;
    }
    if (node->isOfType(SoVRMLInline::getClassTypeId())) {
        ++s.inlines;
    }
    if (s.title.empty() && node->isOfType(SoVRMLWorldInfo::getClassTypeId())) {
        s.title = static_cast<SoVRMLWorldInfo*>(node)->title.getValue().getString();
    }
    if (const SoChildList* children = node->getChildren()) {
        for (int i = 0; i < children->getLength(); ++i) {
            visit((*children)[i], s, seen);
        }
    }
}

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
    SceneStats s;
    std::unordered_set<SoNode*> seen;
    visit(scene, s, seen);
    return s;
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
