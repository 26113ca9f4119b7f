#pragma once
// Handles for nodes the host created or found, and the host's own names for
// added nodes (separate from DEF names). A handle is only a number: looking
// it up tells whether its node is still in the shown world.
#include <cstdint>
#include <map>
#include <string>

#include "vrml/NodeHandle.h"

class SoNode;

namespace vrml {

class NodeRegistry {
  public:
    NodeRegistry() = default;
    ~NodeRegistry();
    NodeRegistry(const NodeRegistry&) = delete;
    NodeRegistry& operator=(const NodeRegistry&) = delete;

    NodeHandle adopt(SoNode* node);            // a created node, not yet in the world
    SoNode* created(NodeHandle handle) const;  // created or added, in this world
    SoNode* added(NodeHandle handle) const;    // in the world now
    void markAdded(NodeHandle handle);
    void markRemoved(NodeHandle handle);

    void setName(NodeHandle handle, const std::string& name);
    NodeHandle byName(const std::string& name) const;

    // A new world: every handle given out so far goes stale.
    void clear();

  private:
    struct Entry {
        SoNode* node = nullptr;
        bool inWorld = false;
    };
    const Entry* find(NodeHandle handle) const;

    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Entry> entries_;
    std::map<std::string, std::uint64_t> names_;
};

}  // namespace vrml
