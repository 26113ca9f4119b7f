#pragma once
// Finds the nodes of several types in one walk of a scene, in the order the
// engine's search finds them (every child of switches and LODs included),
// each node once, with the path that leads to it when asked. Within a
// sliced load the walk lets the event loop run between its slices.
#include <Inventor/SoType.h>

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

class SoNode;
class SoPath;

namespace vrml {

// Where a found node stands, from the scene the walk started at.
class ScenePlace {
  public:
    ScenePlace(SoNode* scene, const std::vector<int>& indices) : scene_(scene), indices_(indices) {}
    SoPath* newPath() const;  // not referenced yet
    // Referenced; null when it passes through skip (a part the caller leaves out).
    SoPath* heldPathAvoiding(SoNode* skip) const;

  private:
    SoNode* scene_;
    const std::vector<int>& indices_;
};

class SceneSearch {
  public:
    // kind: the index of the node's type in types (the first that matches).
    using Found = std::function<void(std::size_t kind, SoNode* node, const ScenePlace& place)>;

    explicit SceneSearch(std::vector<SoType> types, bool intoInlines = true);
    // Finds a node at every place it is used (through shared groups too),
    // up to most finds in all; a shared group with nothing found under it
    // is still walked once.
    void findEveryPlace(std::size_t most);
    // The scenes of Inlines are walked when intoInlines; the source of a
    // Sound always is.
    void run(SoNode* scene, const Found& found);

  private:
    struct TypeInfo {
        bool known = false;
        int kind = -1;       // index into types_, or -1
        bool sound = false;  // its source is walked
        bool leaf = false;   // its children are not walked
        int heldOnce = 1;    // references a node of this type has from one parent
    };
    const TypeInfo& infoOf(SoType type);
    // Whether something was found at node or under it.
    bool visit(SoNode* node, const Found& found);
    bool walkAgain(SoNode* node);

    std::vector<SoType> types_;
    bool intoInlines_;
    std::vector<TypeInfo> typesByKey_;
    std::unordered_set<SoNode*> walked_;   // groups seen
    std::unordered_set<SoNode*> holding_;  // groups seen with finds under them
    bool everyPlace_ = false;
    std::size_t most_ = 0;
    std::size_t finds_ = 0;
    std::vector<int> indices_;
    SoNode* scene_ = nullptr;
    int visited_ = 0;
};

}  // namespace vrml
