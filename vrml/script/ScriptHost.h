#pragma once
// The browser's side of its worlds' scripts: it starts and stops them and
// answers what they ask. Files and URLs come through the browser's fetcher,
// resolved against the asking script's document and refused when a document
// from the web names a local file, each once for the world and within its
// budget of bytes; VRML text is parsed by the browser's own parser; leaving
// the world waits until the asking script has returned.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vrml/fetch/FetchLimits.h"
#include "vrml/script/ScriptServices.h"
#include "vrml/script/ScriptSettings.h"
#include "vrml/script/WorldScripts.h"

class SoNode;

namespace vrml {

class Fetcher;
struct FetchResult;
struct LoadedDocument;
struct WorldShare;

// What the host needs of the browser around it.
struct ScriptBrowserAccess {
    std::function<std::string()> worldUrl;
    std::function<float()> speed;
    std::function<float()> frameRate;
    // Parses VRML text (a header is optional) relative to the origin's
    // address and by its rules.
    std::function<LoadedDocument(const std::string& text, const ScriptOrigin& origin)> parse;
    // What the shown world shares: the files fetched once, the budget.
    std::function<std::shared_ptr<WorldShare>()> world;
    // Nodes a script made: their TimeSensors, Inlines and images as the
    // origin may have them. Their scripts the host starts itself.
    std::function<void(SoNode* scene, const ScriptOrigin& origin)> adopt;
    std::function<void(SoNode* scene)> replaceWorld;
    std::function<void(const std::string& address)> load;
    std::function<void(const std::string& text)> message;  // for the status bar
    std::function<void(const std::string& text)> warning;
    // Sensors were queued inside a queue of the engine's own: run them soon.
    std::function<void()> wakeEngine;
    std::function<void()> settled;  // a script came to rest: the busy state may have changed
};

class ScriptHost : public QObject, public ScriptServices {
  public:
    ScriptHost(const FetchLimits& fetchLimits, const ScriptSettings& settings,
               ScriptBrowserAccess access, QObject* parent = nullptr);
    ~ScriptHost() override;

    // Script nodes that joined the world, from a document.
    void start(const std::vector<SoNode*>& scripts, const ScriptOrigin& origin);
    void stop(const std::vector<SoNode*>& scripts);
    void shutdownAll();  // leaving the world
    int pending() const;
    // For the loaded summary, which would hide them in the status bar: the
    // first script problem since the world came, and how many more; or "".
    std::string loadNotice() const;

    // ScriptServices
    std::string worldUrl() const override;
    float currentSpeed() const override;
    float currentFrameRate() const override;
    CreatedNodes createNodes(const std::string& text, const ScriptOrigin& origin) override;
    void createNodesFromUrl(const std::vector<std::string>& urls, const ScriptOrigin& origin,
                            std::function<void(CreatedNodes)> done) override;
    void fetchScript(const std::vector<std::string>& urls, const ScriptOrigin& origin,
                     std::function<void(bool, std::string, std::string)> done) override;
    void replaceWorld(const std::vector<SoNode*>& nodes) override;
    void loadUrl(const std::vector<std::string>& urls, const ScriptOrigin& origin) override;
    void setDescription(const std::string& text) override;
    void message(const std::string& text) override;
    void warn(const std::string& text) override;
    void wakeEngine() override;

  private:
    using TextDone = std::function<void(bool ok, const std::string& text,
                                        const std::string& address, const std::string& error)>;
    void fetchFirst(std::vector<std::string> addresses, std::string lastError, TextDone done);
    void fetchOnce(const std::string& address, std::function<void(const FetchResult&)> done);
    std::vector<std::string> allowed(const std::vector<std::string>& urls,
                                     const ScriptOrigin& origin, std::string& refused) const;
    CreatedNodes made(const LoadedDocument& doc, const ScriptOrigin& origin, std::size_t textBytes);
    void nodesArrived();  // a createVrmlFromURL came to an end

    ScriptBrowserAccess access_;
    std::unique_ptr<Fetcher> fetcher_;
    std::unique_ptr<WorldScripts> scripts_;
    std::uint64_t generation_ = 0;  // answers for a world already left are dropped
    int nodesOnTheWay_ = 0;         // createVrmlFromURL fetches not yet answered
    std::string firstProblem_;
    int problems_ = 0;
};

}  // namespace vrml
