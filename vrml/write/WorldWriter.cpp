#include "vrml/write/WorldWriter.h"

#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>

#include "vrml/write/EngineText.h"
#include "vrml/write/EngineTextFixes.h"
#include "vrml/write/SavedUrls.h"
#include "vrml/write/Vrml97Nodes.h"
#include "vrml/write/Vrml97Writer.h"
#include "vrml/write/WholeFile.h"

namespace vrml {
namespace {

constexpr const char* kVrml1Header = "#VRML V1.0 ascii";
constexpr const char* kVrml1CannotHold =
    "this VRML 1.0 world holds nodes added to it while shown, which VRML 1.0 cannot hold";

bool isExactly(const SoNode* node, SoType type) {
    return node->getTypeId() == type;
}

// The group the engine puts around the top-level statements of a file:
// around several, a PROTO declaration, or one node that is no group (a
// lone group comes as itself).
bool isEngineWrapper(SoNode* node) {
    if (!isExactly(node, SoVRMLGroup::getClassTypeId()) || node->getName().getLength() > 0) {
        return false;
    }
    auto* group = static_cast<SoVRMLGroup*>(node);
    if (!group->bboxSize.isDefault() || !group->bboxCenter.isDefault()) {
        return false;
    }
    if (group->getNumChildren() != 1) {
        return true;
    }
    SoNode* only = group->getChild(0);
    return only->isOfType(SoProto::getClassTypeId()) || !only->isOfType(SoGroup::getClassTypeId());
}

void appendChildren(SoNode* group, std::vector<SoNode*>& out) {
    const SoChildList& children = *group->getChildren();
    for (int i = 0; i < children.getLength(); ++i) {
        out.push_back(children[i]);
    }
}

// The world's own top-level nodes, then those of each added fragment (which
// comes as a plain group when it had several).
std::vector<SoNode*> topLevelNodes(const std::vector<SoNode*>& parts) {
    std::vector<SoNode*> nodes;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SoNode* part = parts[i];
        const bool wrapper =
            i == 0 ? isEngineWrapper(part) : isExactly(part, SoGroup::getClassTypeId());
        if (wrapper) {
            appendChildren(part, nodes);
        } else {
            nodes.push_back(part);
        }
    }
    return nodes;
}

bool holdsVrml97(SoNode* node) {
    if (!vrml97TypeOf(node).empty()) {
        return true;
    }
    if (!node->isOfType(SoGroup::getClassTypeId())) {
        return false;
    }
    const SoChildList& children = *node->getChildren();
    for (int i = 0; i < children.getLength(); ++i) {
        if (holdsVrml97(children[i])) {
            return true;
        }
    }
    return false;
}

// A VRML 1.0 scene is a group of the engine's older node kinds.
bool isVrml1World(const std::vector<SoNode*>& parts) {
    if (parts.empty() || !vrml97TypeOf(parts[0]).empty() ||
        !parts[0]->isOfType(SoGroup::getClassTypeId())) {
        return false;
    }
    if (isExactly(parts[0], SoGroup::getClassTypeId())) {
        const SoChildList& children = *parts[0]->getChildren();
        for (int i = 0; i < children.getLength(); ++i) {
            if (!vrml97TypeOf(children[i]).empty()) {
                return false;  // an added fragment of several nodes
            }
        }
    }
    return true;
}

bool vrml1Text(const std::vector<SoNode*>& parts, const SavedUrls& urls, std::string& text,
               std::string& error) {
    if (parts.size() > 1 || holdsVrml97(parts[0])) {
        error = kVrml1CannotHold;
        return false;
    }
    EngineTextFixOptions options;
    options.urls = &urls;
    options.isUrl = &isUrlField;
    text = std::string(kVrml1Header) + "\n\n" +
           fixEngineText(engineText(parts[0], kVrml1Header), options);
    return true;
}

bool vrml97Text(const std::vector<SoNode*>& parts, const SavedUrls& urls, std::string& text,
                std::string& error) {
    std::string body;
    if (!writeVrml97(topLevelNodes(parts), urls, body, error)) {
        return false;
    }
    text = std::string(kVrml97Header) + "\n\n" + body;
    return true;
}

}  // namespace

bool writeWorld(const std::vector<SoNode*>& parts, const std::string& sourceAddress,
                const std::string& path, std::string* error) {
    const SavedUrls urls(sourceAddress, path);
    std::string text;
    std::string reason;
    const bool ok = isVrml1World(parts) ? vrml1Text(parts, urls, text, reason)
                                        : vrml97Text(parts, urls, text, reason);
    if (!ok) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    return writeWholeFile(path, text, error);
}

}  // namespace vrml
