#include "vrml/script/ChildrenEvents.h"

#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/fields/SoMFNode.h>

namespace vrml {

bool sendChildrenEvent(SoNode* node, const SoField& field, const SoField& value) {
    if (node == nullptr || !node->isOfType(SoVRMLParent::getClassTypeId()) ||
        value.getTypeId() != SoMFNode::getClassTypeId()) {
        return false;
    }
    const bool add = &field == node->getField("addChildren");
    if (!add && &field != node->getField("removeChildren")) {
        return false;
    }
    auto* parent = static_cast<SoVRMLParent*>(node);
    const auto& nodes = static_cast<const SoMFNode&>(value);
    for (int i = 0; i < nodes.getNum(); ++i) {
        SoNode* child = nodes[i];
        const int at = child == nullptr ? -1 : parent->findChild(child);
        if (add && child != nullptr && at < 0) {
            parent->addChild(child);
        } else if (!add && at >= 0) {
            parent->removeChild(at);
        }
    }
    return true;
}

}  // namespace vrml
