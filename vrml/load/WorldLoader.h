#pragma once
// Stage load (vrml/load/): takes a world's address, gives its parsed scene
// with its EXTERNPROTOs linked, then its Inlines and images.
//
// Loads a world: fetches its file, makes it safe to parse, fetches the
// EXTERNPROTO files it names, parses it; then, once it is shown, brings in its
// Inlines (to any depth, never in a cycle, again when their url changes) and
// its images.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vrml/load/LoadLimits.h"
#include "vrml/load/SceneCheck.h"
#include "vrml/load/SceneResources.h"

class SoNode;
class SoSensor;

namespace vrml {

class Fetcher;
struct FetchResult;
struct WorldShare;
struct ParseRules;
struct SanitizeOptions;

// A parsed scene, held by reference.
class SceneRef {
  public:
    SceneRef() = default;
    explicit SceneRef(SoNode* node);
    SceneRef(const SceneRef& other);
    SceneRef& operator=(const SceneRef& other);
    ~SceneRef();
    SoNode* get() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }

  private:
    SoNode* node_ = nullptr;
};

struct LoadedDocument {
    bool ok = false;
    SceneRef scene;
    std::string address;  // absolute address of the document
    std::string error;    // when !ok, in plain words
    std::vector<std::string> warnings;
    int version = 0;
    SceneCheck check;  // what the scene adds up to (without its geometry list)
};

class WorldLoader : public QObject {
  public:
    struct Events {
        std::function<void(std::int64_t received, std::int64_t total)> progress;
        std::function<void(const std::string& warning)> warning;
        std::function<void()> changed;  // a resource arrived: draw again
        // The scene of an Inline, now in the world; its document, whether
        // that may name local files, and the owner of the scene the Inline
        // is in (see loadResources).
        std::function<void(SoNode*, const std::string& address, bool mayReadLocal,
                           std::uint64_t owner)>
            inlineArrived;
        std::function<void()> finished;  // nothing more is pending
    };

    WorldLoader(const LoadLimits& limits, Events events, QObject* parent = nullptr);
    ~WorldLoader() override;

    // The main document: done is called once, later, unless cancelled.
    void load(const std::string& address, std::function<void(LoadedDocument)> done);
    void cancel();
    bool loading() const;

    // The Inlines and images of a shown scene (the world, an added node);
    // owner comes back with each of its Inlines' scenes.
    void loadResources(SoNode* scene, const std::string& address, std::uint64_t owner = 0);
    // The same for a scene made from the text of a document that may, or
    // may not, name local files.
    void loadResources(SoNode* scene, const std::string& address, bool mayReadLocal);
    // The Inlines of scenes loaded for owner are no longer watched or loaded.
    void dropResources(std::uint64_t owner);
    void cancelResources();
    int pendingResources() const;
    // What the parts of the shown world share (its budget, the files it
    // fetches once), or null while none is shown.
    std::shared_ptr<WorldShare> shownWorld() const { return shownWorld_; }

    // Text of one or more nodes, with or without a header, parsed at once.
    LoadedDocument parseFragment(const std::string& text, const std::string& baseAddress);
    // The same for text of the shown world (a script's): it names local
    // files only when mayReadLocal, and its images count in the world's budget.
    LoadedDocument parseWorldFragment(const std::string& text, const std::string& baseAddress,
                                      bool mayReadLocal);

  private:
    struct Job;
    struct InlineWatch;
    struct SharedDoc;
    // The document whose scene holds Inlines: where they resolve, what they
    // are inside, and whether they may name local files.
    struct Referrer {
        std::string address;
        std::vector<std::string> chain;  // documents it is inside, itself last
        bool mayReadLocal = true;
        std::uint64_t owner = 0;
    };
    // A document that Inlines show, for the owner of the scenes they are in.
    using DocKey = std::pair<std::uint64_t, std::string>;
    Fetcher& fetcherFor(const Job& job);
    ParseRules rulesFor(const Job& job) const;
    SanitizeOptions limitedOptions() const;
    LoadedDocument parseText(const std::string& text, const std::string& baseAddress,
                             const ParseRules& rules);
    bool current(const std::shared_ptr<Job>& job) const;
    void startDocument(std::shared_ptr<Job> job);
    void documentFetched(const std::shared_ptr<Job>& job, const FetchResult& r);
    void afterPause(const std::shared_ptr<Job>& job, std::function<void()> step);
    std::function<void(double)> progressFor(const std::shared_ptr<Job>& job, std::size_t bytes,
                                            double from, double to);
    void fail(const std::shared_ptr<Job>& job, const std::string& error);
    void fetchExternProtos(const std::shared_ptr<Job>& job);
    void finishJob(const std::shared_ptr<Job>& job);
    void loadResourcesWithin(const SceneResources& found, const Referrer& from);
    void watchInline(SoNode* node, const Referrer& from, const InlineUse& place);
    std::vector<std::string> documentsOf(const InlineWatch& watch) const;
    void startInline(InlineWatch& watch);
    void tryNextDocument(InlineWatch& watch);
    bool countInline(InlineWatch& watch, const std::string& doc);
    SharedDoc& sharedDoc(const std::string& doc, const Referrer& from);
    void docArrived(const DocKey& key, LoadedDocument loaded, const SceneResources& found);
    bool attach(InlineWatch& watch, SharedDoc& shared);
    void shown(const std::string& doc, SharedDoc& shared);
    void inlineDone(InlineWatch& watch);
    static void inlineUrlChanged(void* data, SoSensor* sensor);
    void requestImages(const std::vector<ImageUrls>& images, bool mayReadLocal);
    void warn(const std::string& text);
    void resourceDone();

    const LoadLimits& limits_;
    Events events_;
    std::unique_ptr<Fetcher> mainFetcher_;      // the world's own file
    std::unique_ptr<Fetcher> resourceFetcher_;  // Inlines of the shown world
    std::shared_ptr<Job> job_;
    std::uint64_t mainGeneration_ = 0;
    std::uint64_t resourceGeneration_ = 0;
    std::vector<std::uint64_t> imageRequests_;
    std::map<std::uint64_t, std::unique_ptr<InlineWatch>> inlines_;  // by id
    std::uint64_t lastInlineId_ = 0;
    std::map<DocKey, std::unique_ptr<SharedDoc>> docs_;  // what the Inlines show
    SceneRef parsed_;  // the last document delivered, with what its parse found
    SceneResources parsedResources_;
    std::shared_ptr<WorldShare> parsedWorld_;
    std::shared_ptr<WorldShare> shownWorld_;  // the world whose resources load
    int pending_ = 0;
};

}  // namespace vrml
