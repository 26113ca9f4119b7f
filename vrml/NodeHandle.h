#pragma once
// An opaque, checkable handle for a node that the browser created or found.
// A handle never owns anything: the browser looks it up, so a stale, foreign
// or null handle is simply not in the world.
#include <cstdint>

namespace vrml {

struct NodeHandle {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const NodeHandle&) const = default;
};

}  // namespace vrml
