#include "vrml/scene/NodeRegistry.h"

#include <Inventor/nodes/SoNode.h>

namespace vrml {

NodeRegistry::~NodeRegistry() {
    clear();
}

std::uint64_t NodeRegistry::adopt(SoNode* node) {
    if (node == nullptr) {
        return 0;
    }
    node->ref();
    const std::uint64_t id = next_++;
    entries_[id] = Entry{node, false};
    return id;
}

const NodeRegistry::Entry* NodeRegistry::find(std::uint64_t handle) const {
    auto it = entries_.find(handle);
    return it == entries_.end() ? nullptr : &it->second;
}

SoNode* NodeRegistry::created(std::uint64_t handle) const {
    const Entry* e = find(handle);
    return e == nullptr ? nullptr : e->node;
}

SoNode* NodeRegistry::added(std::uint64_t handle) const {
    const Entry* e = find(handle);
    return (e != nullptr && e->inWorld) ? e->node : nullptr;
}

void NodeRegistry::markAdded(std::uint64_t handle) {
    auto it = entries_.find(handle);
    if (it != entries_.end()) {
        it->second.inWorld = true;
    }
}

void NodeRegistry::markRemoved(std::uint64_t handle) {
    auto it = entries_.find(handle);
    if (it != entries_.end()) {
        it->second.inWorld = false;
    }
}

void NodeRegistry::setName(std::uint64_t handle, const std::string& name) {
    if (find(handle) != nullptr) {
        names_[name] = handle;
    }
}

std::uint64_t NodeRegistry::byName(const std::string& name) const {
    auto it = names_.find(name);
    if (it == names_.end()) {
        return 0;
    }
    const Entry* e = find(it->second);
    return (e != nullptr && e->inWorld) ? it->second : 0;
}

void NodeRegistry::clear() {
    for (auto& [id, e] : entries_) {
        e.node->unref();
    }
    entries_.clear();
    names_.clear();
}

}  // namespace vrml
