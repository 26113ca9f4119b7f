#include "vrml/load/SceneSearch.h"

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLSound.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

#include <algorithm>
#include <string_view>

#include "vrml/load/InlineNodes.h"
#include "vrml/load/Replacements.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

// Nodes between two looks at the clock: a large world has hundreds of
// thousands, and its walks are part of its sliced load.
constexpr int kPauseEvery = 2048;

}  // namespace

SoPath* ScenePlace::newPath() const {
    auto* path = new SoPath(scene_);
    for (int index : indices_) {
        path->append(index);
    }
    return path;
}

SoPath* ScenePlace::heldPathAvoiding(SoNode* skip) const {
    SoPath* path = newPath();
    path->ref();
    if (skip != nullptr && path->containsNode(skip)) {
        path->unref();
        return nullptr;
    }
    return path;
}

SceneSearch::SceneSearch(std::vector<SoType> types, bool intoInlines)
    : types_(std::move(types)), intoInlines_(intoInlines) {}

// What the walk does with nodes of a type, asked of the type system once.
const SceneSearch::TypeInfo& SceneSearch::infoOf(SoType type) {
    const auto key = static_cast<std::size_t>(static_cast<std::uint16_t>(type.getKey()));
    if (key >= typesByKey_.size()) {
        typesByKey_.resize(std::max<std::size_t>(key + 1, SoType::getNumTypes()));
    }
    TypeInfo& info = typesByKey_[key];
    if (!info.known) {
        info.known = true;
        for (std::size_t i = 0; i < types_.size(); ++i) {
            if (type.isDerivedFrom(types_[i])) {
                info.kind = static_cast<int>(i);
                break;
            }
        }
        info.sound = type.isDerivedFrom(SoVRMLSound::getClassTypeId());
        info.leaf = !intoInlines_ && isInlineType(type);
        // A VRML97 parent holds a child both in a field and in its child list.
        const SoType engines = replacedEngineType(type);
        const bool vrml97 = std::string_view(engines.getName().getString()).starts_with("VRML");
        info.heldOnce = vrml97 ? 2 : 1;
    }
    return info;
}

void SceneSearch::findEveryPlace(std::size_t most) {
    everyPlace_ = true;
    most_ = most;
}

void SceneSearch::run(SoNode* scene, const Found& found) {
    if (scene == nullptr) {
        return;
    }
    scene_ = scene;
    indices_.clear();
    walked_.clear();
    holding_.clear();
    finds_ = 0;
    visit(scene, found);
}

// A shared group met again is walked again only for the places of what was
// found under it the first time.
bool SceneSearch::walkAgain(SoNode* node) {
    return everyPlace_ && finds_ < most_ && holding_.count(node) != 0;
}

bool SceneSearch::visit(SoNode* node, const Found& found) {
    // A load that was cancelled meanwhile still takes its scene in whole.
    if (++visited_ % kPauseEvery == 0) {
        betweenSlices();
    }
    const TypeInfo& info = infoOf(node->getTypeId());
    bool any = false;
    if (info.kind >= 0 && (!everyPlace_ || finds_ < most_)) {
        ++finds_;
        any = true;
        found(static_cast<std::size_t>(info.kind), node, ScenePlace(scene_, indices_));
    }
    if (info.sound) {
        if (SoNode* source = static_cast<SoVRMLSound*>(node)->source.getValue()) {
            any = visit(source, found) || any;  // not a child: no path leads there
        }
    }
    const SoChildList* children = info.leaf ? nullptr : node->getChildren();
    if (children == nullptr || children->getLength() == 0) {
        return any;
    }
    // A group shared through USE is walked where it is first met; one held
    // by a single parent cannot be met twice.
    const bool shared = node->getRefCount() > info.heldOnce;
    if (shared && !walked_.insert(node).second && !walkAgain(node)) {
        return any || holding_.count(node) != 0;
    }
    for (int i = 0; i < children->getLength(); ++i) {
        indices_.push_back(i);
        any = visit((*children)[i], found) || any;
        indices_.pop_back();
    }
    if (shared && any) {
        holding_.insert(node);
    }
    return any;
}

}  // namespace vrml
