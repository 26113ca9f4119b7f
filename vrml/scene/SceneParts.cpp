#include "vrml/scene/SceneParts.h"

#include "vrml/scene/Bindings.h"
#include "vrml/scene/ViewpointFollower.h"

namespace vrml {

void SceneParts::newWorld() {
    added_.clear();
    world_ = ScenePart();
    scriptsMade_ = ScenePart();
}

SceneInventory SceneParts::absorb(ScenePart& part, SoNode* scene, Bindings* bindings) {
    SceneInventory inv = takeInventory(scene);
    if (bindings != nullptr) {
        for (SoNode* node : inv.bindables) {
            bindings->join(node);
            part.bindables.emplace_back(node);
        }
    }
    for (SoNode* light : inv.lights) {
        part.lights.emplace_back(light);
    }
    part.timeSensors += inv.timeSensors.size();
    part.proximitySensors += inv.proximitySensors;
    part.visibilitySensors += inv.visibilitySensors;
    return inv;
}

void SceneParts::forget(ScenePart& part, Bindings& bindings, ViewpointFollower& follower) {
    for (const SceneRef& node : part.bindables) {
        if (node.get() == follower.followed()) {
            follower.follow(nullptr, nullptr);
        }
        bindings.forget(node.get());
    }
    part = ScenePart();
}

std::vector<SoNode*> SceneParts::lights() const {
    std::vector<SoNode*> all;
    auto take = [&all](const ScenePart& part) {
        for (const SceneRef& light : part.lights) {
            all.push_back(light.get());
        }
    };
    take(world_);
    for (const auto& [id, part] : added_) {
        take(part);
    }
    take(avatar_);
    take(scriptsMade_);
    return all;
}

std::size_t SceneParts::timeSensors() const {
    std::size_t sensors = world_.timeSensors + avatar_.timeSensors + scriptsMade_.timeSensors;
    for (const auto& [id, part] : added_) {
        sensors += part.timeSensors;
    }
    return sensors;
}

std::size_t SceneParts::besidesAvatar(std::size_t ScenePart::*count) const {
    std::size_t sensors = world_.*count + scriptsMade_.*count;
    for (const auto& [id, part] : added_) {
        sensors += part.*count;
    }
    return sensors;
}

std::size_t SceneParts::proximitySensors() const {
    return besidesAvatar(&ScenePart::proximitySensors);
}

std::size_t SceneParts::visibilitySensors() const {
    return besidesAvatar(&ScenePart::visibilitySensors);
}

}  // namespace vrml
