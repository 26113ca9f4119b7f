#include "vrml/script/WorldScripts.h"

#include <Inventor/VRMLnodes/SoVRMLScript.h>

#include <algorithm>

#include "vrml/script/EngineScripts.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

// What the engine's nodes take for each byte of the VRML text they come from.
constexpr std::size_t kNodeBytesPerTextByte = 16;
constexpr const char* kAtLine = "the Script at line %s of %s";
constexpr const char* kNumbered = "Script #%s of %s";
constexpr const char* kMadeByScript = "Script #%s made by a script of %s";
constexpr const char* kScriptsOff = "Scripts are switched off in the settings; %d not run";

std::string fillCount(const char* format, std::size_t n) {
    std::string text = format;
    const auto at = text.find("%d");
    return at == std::string::npos ? text : text.replace(at, 2, std::to_string(n));
}

}  // namespace

WorldScripts::WorldScripts(ScriptServices& services, ScriptSettings settings,
                           std::function<void()> settled)
    : services_(services),
      settings_(settings),
      settled_(std::move(settled)),
      budget_(newBudget()) {}

std::shared_ptr<MemoryBudget> WorldScripts::newBudget() {
    auto budget = std::make_shared<MemoryBudget>(settings_.memoryBytes);
    budget->setReclaim([this] { releaseUnheld(); });
    return budget;
}

WorldScripts::~WorldScripts() {
    scripts_.clear();
    releaseAll();
}

bool WorldScripts::holdCreated(const std::vector<SoNode*>& nodes, std::size_t textBytes) {
    releaseUnheld();
    const std::size_t bytes = textBytes * kNodeBytesPerTextByte;
    if (!budget_->take(bytes)) {
        return false;
    }
    for (SoNode* n : nodes) {
        n->ref();
    }
    created_.push_back({nodes, bytes});
    return true;
}

// What nothing but this list holds any more is given back.
void WorldScripts::releaseUnheld() {
    auto unheld = [](const Created& c) {
        return std::all_of(c.nodes.begin(), c.nodes.end(),
                           [](SoNode* n) { return n->getRefCount() <= 1; });
    };
    for (auto it = created_.begin(); it != created_.end();) {
        if (unheld(*it)) {
            budget_->give(it->bytes);
            for (SoNode* n : it->nodes) {
                n->unref();
            }
            it = created_.erase(it);
        } else {
            ++it;
        }
    }
}

void WorldScripts::releaseAll() {
    for (const Created& c : created_) {
        budget_->give(c.bytes);
        for (SoNode* n : c.nodes) {
            n->unref();
        }
    }
    created_.clear();
}

void WorldScripts::setSettings(const ScriptSettings& settings) {
    settings_ = settings;
}

std::string WorldScripts::nameFor(SoNode* node, const ScriptOrigin& origin) {
    const std::string def = node->getName().getString();
    if (!def.empty()) {
        return "Script " + def;
    }
    const ScriptPlace place = scriptPlace(node);
    if (place.line > 0 && !origin.made) {
        return fillIn(kAtLine, {std::to_string(place.line), place.address});
    }
    const int n = ++unnamed_[origin.address];
    return fillIn(origin.made ? kMadeByScript : kNumbered, {std::to_string(n), origin.address});
}

void WorldScripts::start(const std::vector<SoNode*>& scripts, const ScriptOrigin& origin) {
    if (scripts.empty()) {
        return;
    }
    if (!settings_.enabled) {
        services_.warn(fillCount(kScriptsOff, scripts.size()));
        return;
    }
    ScriptLimits limits;
    limits.cpuSecondsPerCall = settings_.cpuSecondsPerCall;
    std::vector<RunningScript*> started;
    for (SoNode* node : scripts) {
        if (!node->isOfType(SoVRMLScript::getClassTypeId()) || find(node) != nullptr) {
            continue;
        }
        scripts_.push_back(std::make_unique<RunningScript>(static_cast<SoVRMLScript*>(node),
                                                           nameFor(node, origin), origin, budget_,
                                                           limits, services_, settled_));
        started.push_back(scripts_.back().get());
    }
    // Each starts once all are known, so events between them are not lost.
    for (RunningScript* script : started) {
        script->start();
    }
}

void WorldScripts::stop(const std::vector<SoNode*>& scripts) {
    for (SoNode* node : scripts) {
        auto it = std::find_if(scripts_.begin(), scripts_.end(),
                               [node](const auto& s) { return s->node() == node; });
        if (it != scripts_.end()) {
            (*it)->shutdown();
            scripts_.erase(it);
        }
    }
}

void WorldScripts::shutdownAll() {
    for (auto& script : scripts_) {
        script->shutdown();
    }
    scripts_.clear();
    releaseAll();
    unnamed_.clear();
    budget_ = newBudget();
}

int WorldScripts::pending() const {
    return static_cast<int>(std::count_if(scripts_.begin(), scripts_.end(),
                                          [](const auto& s) { return !s->settled(); }));
}

const RunningScript* WorldScripts::find(const SoNode* node) const {
    for (const auto& s : scripts_) {
        if (s->node() == node) {
            return s.get();
        }
    }
    return nullptr;
}

}  // namespace vrml
