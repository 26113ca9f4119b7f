#include "vrml/scene/BrowserNormal.h"

#include <Inventor/fields/SoSFNode.h>

namespace vrml {

SO_NODE_SOURCE(BrowserNormal);

void BrowserNormal::initClass() {
    SO_NODE_INIT_CLASS(BrowserNormal, SoVRMLNormal, "VRMLNormal");
}

BrowserNormal::BrowserNormal() {
    SO_NODE_CONSTRUCTOR(BrowserNormal);
    isBuiltIn = TRUE;
}

bool holdsBrowserNode(const SoField* field) {
    if (!field->isOfType(SoSFNode::getClassTypeId())) {
        return false;
    }
    const SoNode* node = static_cast<const SoSFNode*>(field)->getValue();
    return node != nullptr && node->isOfType(BrowserNormal::getClassTypeId());
}

}  // namespace vrml
