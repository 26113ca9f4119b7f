#include "vrml/load/InlineNodes.h"

#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/nodes/SoWWWInline.h>

#include "vrml/load/SceneResources.h"

namespace vrml {
namespace {

bool isVrml97Inline(const SoNode* node) {
    return node->isOfType(SoVRMLInline::getClassTypeId());
}

}  // namespace

bool isInlineType(SoType type) {
    return type.isDerivedFrom(SoVRMLInline::getClassTypeId()) ||
           type.isDerivedFrom(SoWWWInline::getClassTypeId());
}

bool isInlineNode(const SoNode* node) {
    return node != nullptr && isInlineType(node->getTypeId());
}

std::vector<std::string> inlineUrls(const SoNode* node) {
    std::vector<std::string> urls;
    if (isVrml97Inline(node)) {
        return urlList(static_cast<const SoVRMLInline*>(node)->url);
    }
    const std::string name = static_cast<const SoWWWInline*>(node)->name.getValue().getString();
    if (!name.empty()) {
        urls.push_back(name);
    }
    return urls;
}

SoField* inlineUrlField(SoNode* node) {
    if (isVrml97Inline(node)) {
        return &static_cast<SoVRMLInline*>(node)->url;
    }
    return &static_cast<SoWWWInline*>(node)->name;
}

void resolveInlineUrls(SoNode* node, const std::string& base) {
    if (base.empty()) {
        return;
    }
    SoField* field = inlineUrlField(node);
    const SbBool notified = field->enableNotify(FALSE);
    if (isVrml97Inline(node)) {
        SoMFString& list = static_cast<SoVRMLInline*>(node)->url;
        for (int i = 0; i < list.getNum(); ++i) {
            const std::string ref = list[i].getString();
            const std::string resolved = resourceAddress(base, ref);
            if (resolved != ref) {
                list.set1Value(i, resolved.c_str());
            }
        }
    } else {
        SoSFString& name = static_cast<SoWWWInline*>(node)->name;
        const std::string ref = name.getValue().getString();
        const std::string resolved = resourceAddress(base, ref);
        if (resolved != ref) {
            name.setValue(resolved.c_str());
        }
    }
    field->enableNotify(notified);
}

SoNode* inlineScene(const SoNode* node) {
    if (isVrml97Inline(node)) {
        return static_cast<const SoVRMLInline*>(node)->getChildData();
    }
    return static_cast<const SoWWWInline*>(node)->getChildData();
}

void showInlineScene(SoNode* node, SoNode* scene, const std::string& address) {
    if (isVrml97Inline(node)) {
        auto* n = static_cast<SoVRMLInline*>(node);
        if (scene != nullptr) {
            n->setFullURLName(address.c_str());
        }
        n->setChildData(scene);
        return;
    }
    auto* n = static_cast<SoWWWInline*>(node);
    if (scene != nullptr) {
        n->setFullURLName(address.c_str());
    }
    n->setChildData(scene);
}

}  // namespace vrml
