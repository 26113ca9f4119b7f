#include "vrml/scene/AddedNodes.h"

#include <Inventor/nodes/SoGroup.h>

namespace vrml {

SoNode* AddedNodes::add(std::uint64_t handle) {
    SoNode* node = registry_.created(handle);
    if (node == nullptr || registry_.added(handle) != nullptr) {
        return nullptr;
    }
    group_->addChild(node);
    registry_.markAdded(handle);
    return node;
}

void AddedNodes::remove(std::uint64_t handle) {
    SoNode* node = registry_.added(handle);
    if (node == nullptr) {
        return;
    }
    const int index = group_->findChild(node);
    if (index >= 0) {
        group_->removeChild(index);
    }
    registry_.markRemoved(handle);
}

void AddedNodes::clear() {
    registry_.clear();
    group_->removeAllChildren();
}

}  // namespace vrml
