#include "vrml/scene/NodeRegistry.h"

#include <Inventor/nodes/SoNode.h>

namespace vrml {

NodeRegistry::~NodeRegistry() {
    clear();
}

NodeHandle NodeRegistry::adopt(SoNode* node) {
    if (node == nullptr) {
        return {};
    }
    node->ref();
    const std::uint64_t id = next_++;
    entries_[id] = Entry{node, false};
    return NodeHandle{id};
}

const NodeRegistry::Entry* NodeRegistry::find(NodeHandle handle) const {
    auto it = entries_.find(handle.id);
    return it == entries_.end() ? nullptr : &it->second;
}

SoNode* NodeRegistry::created(NodeHandle handle) const {
    const Entry* e = find(handle);
    return e == nullptr ? nullptr : e->node;
}

SoNode* NodeRegistry::added(NodeHandle handle) const {
    const Entry* e = find(handle);
    return (e != nullptr && e->inWorld) ? e->node : nullptr;
}

void NodeRegistry::markAdded(NodeHandle handle) {
    auto it = entries_.find(handle.id);
    if (it != entries_.end()) {
        it->second.inWorld = true;
    }
}

void NodeRegistry::markRemoved(NodeHandle handle) {
    auto it = entries_.find(handle.id);
    if (it != entries_.end()) {
        it->second.inWorld = false;
    }
}

void NodeRegistry::setName(NodeHandle handle, const std::string& name) {
    if (find(handle) != nullptr) {
        names_[name] = handle.id;
    }
}

NodeHandle NodeRegistry::byName(const std::string& name) const {
    auto it = names_.find(name);
    if (it == names_.end()) {
        return {};
    }
    const Entry* e = find(NodeHandle{it->second});
    return (e != nullptr && e->inWorld) ? NodeHandle{it->second} : NodeHandle{};
}

void NodeRegistry::clear() {
    for (auto& [id, e] : entries_) {
        e.node->unref();
    }
    entries_.clear();
    names_.clear();
}

}  // namespace vrml
