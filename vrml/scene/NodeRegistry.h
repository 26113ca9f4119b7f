#pragma once
// Handles for nodes the host created or found, and the host's own names for
// added nodes (separate from DEF names). A handle is only a number (0 for
// none): looking it up tells whether its node is still in the shown world.
#include <cstdint>
#include <map>
#include <string>

class SoNode;

namespace vrml {

class NodeRegistry {
  public:
    NodeRegistry() = default;
    ~NodeRegistry();
    NodeRegistry(const NodeRegistry&) = delete;
    NodeRegistry& operator=(const NodeRegistry&) = delete;

    std::uint64_t adopt(SoNode* node);            // a created node, not yet in the world
    SoNode* created(std::uint64_t handle) const;  // created or added, in this world
    SoNode* added(std::uint64_t handle) const;    // in the world now
    void markAdded(std::uint64_t handle);
    void markRemoved(std::uint64_t handle);

    void setName(std::uint64_t handle, const std::string& name);
    std::uint64_t byName(const std::string& name) const;

    // A new world: every handle given out so far goes stale.
    void clear();

  private:
    struct Entry {
        SoNode* node = nullptr;
        bool inWorld = false;
    };
    const Entry* find(std::uint64_t handle) const;

    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Entry> entries_;
    std::map<std::string, std::uint64_t> names_;
};

}  // namespace vrml
