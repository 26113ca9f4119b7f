#pragma once
// The running scripts of one world: each Script node that joins the world
// (with the world, an Inline, an added node, nodes a script made) starts;
// all share one memory budget; leaving the world shuts every one down.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vrml/script/RunningScript.h"
#include "vrml/script/ScriptServices.h"
#include "vrml/script/ScriptSettings.h"

class SoNode;

namespace vrml {

class WorldScripts {
  public:
    // settled: a script has come to rest (initialized or off); the browser's
    // busy state may have changed.
    WorldScripts(ScriptServices& services, ScriptSettings settings, std::function<void()> settled);
    ~WorldScripts();

    void setSettings(const ScriptSettings& settings);
    const ScriptSettings& settings() const { return settings_; }

    // Starts the Script nodes found in a scene that joined the world.
    void start(const std::vector<SoNode*>& scripts, const ScriptOrigin& origin);
    // Shuts down the scripts of nodes found within a scene that leaves.
    void stop(const std::vector<SoNode*>& scripts);
    // Leaving the world: shutdown() of each, then all are freed.
    void shutdownAll();

    // Nodes scripts made from text count against the memory of the world's
    // scripts for as long as something holds them. False: no room for them.
    bool holdCreated(const std::vector<SoNode*>& nodes, std::size_t textBytes);

    int pending() const;  // scripts still waiting for their code or initialize()
    const RunningScript* find(const SoNode* node) const;

  private:
    std::string nameFor(SoNode* node, const ScriptOrigin& origin);

    ScriptServices& services_;
    ScriptSettings settings_;
    std::function<void()> settled_;
    std::shared_ptr<MemoryBudget> budget_;
    std::vector<std::unique_ptr<RunningScript>> scripts_;
    struct Created {
        std::vector<SoNode*> nodes;  // referenced
        std::size_t bytes = 0;
    };
    std::shared_ptr<MemoryBudget> newBudget();
    void releaseUnheld();
    void releaseAll();
    std::vector<Created> created_;
    std::unordered_map<std::string, int> unnamed_;  // per document
};

}  // namespace vrml
