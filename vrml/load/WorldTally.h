#pragma once
// What one world adds up to with all its Inlines: nodes and triangles, each
// counted wherever the engine's actions reach it, how deep it nests, and
// how many Inline nodes load a file. A document's scene is shared by every
// Inline that names it, so each use of an Inline multiplies what its
// document (and everything that document inlines) brings. A world over a
// limit is refused; an Inline that would take it over one is not linked.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vrml/load/LoadLimits.h"
#include "vrml/load/SceneCheck.h"

namespace vrml {

class WorldTally {
  public:
    explicit WorldTally(const LoadLimits& limits);

    // Starts again with the world's own document; false (and the reason)
    // when it alone is over a limit.
    bool startWorld(const std::string& address, const SceneCheck& check, std::string* reason);
    // A document arrived: its own measure, before any Inline shows it.
    void addDocument(const std::string& address, const SceneCheck& check);
    bool knows(const std::string& address) const;

    // An Inline of document `from`, used `uses` times there at `depth`, is to
    // show document `to` (added already). False, with the reason, when that
    // would make the world include itself or pass a limit; then nothing counts.
    bool link(const std::string& from, const InlineUse& place, const std::string& to,
              std::string* reason);
    // One more Inline node that loads a file; false past the limit.
    bool countInline(std::string* reason);

    std::uint64_t nodes() const { return nodes_; }
    std::uint64_t triangles() const { return triangles_; }
    int depth() const { return depth_; }
    int inlines() const { return inlines_; }

  private:
    struct Link {
        std::string to;
        std::uint64_t uses = 0;
        int depth = 0;
    };
    struct Doc {
        std::uint64_t nodes = 0;
        std::uint64_t triangles = 0;
        int depth = 0;
        std::uint64_t weight = 0;  // the places the world uses it
        int offset = 0;            // node levels above its top, at the deepest place
        std::vector<Link> links;
    };
    std::vector<std::string> reachableFrom(const std::string& start) const;
    bool overLimit(std::uint64_t nodes, std::uint64_t triangles, int depth,
                   std::string* reason) const;

    const LoadLimits& limits_;
    std::map<std::string, Doc> docs_;
    std::uint64_t nodes_ = 0;
    std::uint64_t triangles_ = 0;
    int depth_ = 0;
    int inlines_ = 0;
};

}  // namespace vrml
