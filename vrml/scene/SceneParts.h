#pragma once
// What each part of the shown scene brought with it: the world (with its
// Inlines), each added node, the avatar, what the world's scripts made. A part's bindable nodes
// join their stacks while it is shown, its lights shine on everything, and its TimeSensors keep the
// clock going.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "vrml/load/WorldLoader.h"
#include "vrml/scene/SceneInventory.h"

class SoNode;

namespace vrml {

class Bindings;
class ViewpointFollower;

struct ScenePart {
    std::vector<SceneRef> bindables;
    std::vector<SceneRef> lights;
    std::size_t timeSensors = 0;
    std::size_t proximitySensors = 0;
    std::size_t visibilitySensors = 0;
};

class SceneParts {
  public:
    ScenePart& world() { return world_; }
    ScenePart& avatar() { return avatar_; }
    ScenePart& scriptsMade() { return scriptsMade_; }
    ScenePart& added(std::uint64_t id) { return added_[id]; }
    void dropAdded(std::uint64_t id) { added_.erase(id); }
    // A new world: nothing of the old one, nor of its added nodes, is kept.
    void newWorld();

    // Takes in a scene that joined a part: its bindable nodes join their
    // stacks unless bindings is null (the avatar's never bind). The caller
    // starts its TimeSensors.
    SceneInventory absorb(ScenePart& part, SoNode* scene, Bindings* bindings);
    // The part's bindable nodes leave their stacks, the camera stops
    // following one of them, and the part is empty again.
    void forget(ScenePart& part, Bindings& bindings, ViewpointFollower& follower);

    // The lights of every part: the world's, the added nodes', the avatar's,
    // the scripts'.
    std::vector<SoNode*> lights() const;
    std::size_t timeSensors() const;
    // The ProximitySensors of every part but the avatar's (which never sees
    // the viewer it follows).
    std::size_t proximitySensors() const;
    // The VisibilitySensors of every part but the avatar's.
    std::size_t visibilitySensors() const;

  private:
    std::size_t besidesAvatar(std::size_t ScenePart::*count) const;

    ScenePart world_;
    std::map<std::uint64_t, ScenePart> added_;
    ScenePart avatar_;
    ScenePart scriptsMade_;
};

}  // namespace vrml
