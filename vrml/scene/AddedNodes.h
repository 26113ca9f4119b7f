#pragma once
// The nodes the host adds to the running world: created from text, held by
// a handle until added, then shown before the world (so that their lights
// reach it) until removed or a new world comes.
#include <cstdint>
#include <string>

#include "vrml/scene/NodeRegistry.h"

class SoGroup;
class SoNode;

namespace vrml {

class AddedNodes {
  public:
    explicit AddedNodes(SoGroup* group) : group_(group) {}

    std::uint64_t adopt(SoNode* created) { return registry_.adopt(created); }
    // The node of a handle, now shown; null when there is none or it is
    // shown already.
    SoNode* add(std::uint64_t handle);
    // Takes a shown node out; the handle stays valid for adding again.
    void remove(std::uint64_t handle);
    SoNode* shown(std::uint64_t handle) const { return registry_.added(handle); }

    void setName(std::uint64_t handle, const std::string& name) { registry_.setName(handle, name); }
    std::uint64_t byName(const std::string& name) const { return registry_.byName(name); }

    // A new world: every handle goes stale and nothing added stays.
    void clear();

  private:
    SoGroup* group_;
    NodeRegistry registry_;
};

}  // namespace vrml
