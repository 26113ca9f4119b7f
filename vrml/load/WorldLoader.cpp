#include "vrml/load/WorldLoader.h"

#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <QMetaObject>
#include <QTimer>
#include <algorithm>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/load/ExternLinker.h"
#include "vrml/load/TextureStore.h"
#include "vrml/load/WorldShare.h"
#include "vrml/text/ExpansionTally.h"
#include "vrml/text/LoadSlices.h"
#include "vrml/text/Sanitizer.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kHeader = "#VRML V2.0 utf8\n";
constexpr const char* kTextUnreadable = "The VRML text could not be read: ";
constexpr const char* kIncludesItself = "Inline %s includes itself; it was skipped";
constexpr const char* kNestsTooDeep = "Inline %s nests deeper than %s levels; it was skipped";
constexpr const char* kLocalFromWeb = "Inline %s: a world from the web may not read local files";
constexpr const char* kInlineSkipped = "Inline %s skipped: %s";
constexpr int kMaxStandInRounds = 8;
constexpr int kAfterPauseMs = 1;
constexpr double kPrePassShare = 0.15;  // of a load's progress through its text

std::string couldNotLoad(const std::string& address, const std::string& reason) {
    return "Could not load " + address + ": " + reason;
}

}  // namespace

SceneRef::SceneRef(SoNode* node) : node_(node) {
    if (node_ != nullptr) {
        node_->ref();
    }
}

SceneRef::SceneRef(const SceneRef& other) : SceneRef(other.node_) {}

SceneRef& SceneRef::operator=(const SceneRef& other) {
    if (other.node_ != nullptr) {
        other.node_->ref();
    }
    if (node_ != nullptr) {
        node_->unref();
    }
    node_ = other.node_;
    return *this;
}

SceneRef::~SceneRef() {
    if (node_ != nullptr) {
        node_->unref();
    }
}

// One document on its way in: the file, then its EXTERNPROTO files, then
// the parse.
struct WorldLoader::Job {
    std::string address;  // as asked
    std::string base;     // where it was found, after redirects: its relative URLs start here
    std::uint64_t generation = 0;
    bool resource = false;  // an Inline, not the world itself
    std::function<void(LoadedDocument, SceneResources)> done;
    std::string text;
    int version = 2;
    std::vector<std::string> warnings;
    std::unique_ptr<ExternLinker> externs;
    bool parsed = false;
    std::size_t bytes = 0;              // of the fetched text
    std::shared_ptr<WorldShare> world;  // the world it is part of
};

// A document that Inlines show: fetched and parsed once for the world, its
// scene shared by every Inline that names it.
struct WorldLoader::SharedDoc {
    enum class State { Loading, Ready, Failed };
    State state = State::Loading;
    SceneRef scene;
    Referrer from;             // of the Inline that asked first: its Inlines are inside that
    bool refusalTold = false;  // an Inline that would pass a limit with it was reported
    std::vector<std::pair<InlineWatch*, std::uint64_t>> waiting;  // with the load they wait for
};

// An Inline of the shown world: what it is inside, and what it shows.
struct WorldLoader::InlineWatch {
    WorldLoader* loader = nullptr;
    SoVRMLInline* node = nullptr;  // referenced
    Referrer from;                 // the document it is in
    std::string shown;             // the document it shows, or is loading
    std::uint64_t load = 0;        // answers to older loads are dropped
    bool pending = false;          // counted among the pending resources
    bool counted = false;          // counted among the world's Inlines
    InlineUse place;               // where it stands in its document
    SoFieldSensor sensor;

    InlineWatch() = default;
    InlineWatch(const InlineWatch&) = delete;
    InlineWatch& operator=(const InlineWatch&) = delete;
    ~InlineWatch() {
        sensor.detach();
        node->unref();
    }
};

WorldLoader::WorldLoader(const BrowserSettings& settings, Events events, QObject* parent)
    : QObject(parent),
      settings_(settings),
      events_(std::move(events)),
      mainFetcher_(std::make_unique<Fetcher>(settings.fetch)),
      resourceFetcher_(std::make_unique<Fetcher>(settings.fetch)) {
    TextureStore::instance().setLimits(settings.fetch);
}

WorldLoader::~WorldLoader() {
    cancel();
    cancelResources();
}

bool WorldLoader::loading() const {
    return job_ != nullptr;
}

int WorldLoader::pendingResources() const {
    return pending_;
}

void WorldLoader::cancel() {
    if (job_) {
        ++mainGeneration_;
        job_.reset();
        mainFetcher_->cancelAll();
    }
}

void WorldLoader::load(const std::string& address, std::function<void(LoadedDocument)> done) {
    cancel();
    TextureStore::instance().forgetImages();  // a new world fetches its images anew
    auto job = std::make_shared<Job>();
    job->address = address;
    job->generation = ++mainGeneration_;
    job->world = std::make_shared<WorldShare>(settings_);
    job->done = [this, done = std::move(done), world = job->world](LoadedDocument doc,
                                                                   SceneResources found) {
        parsed_ = doc.scene;
        parsedResources_ = std::move(found);
        parsedWorld_ = world;
        done(std::move(doc));
    };
    job_ = job;
    startDocument(job);
}

// The pre-pass within the world's limits.
SanitizeOptions WorldLoader::limitedOptions() const {
    SanitizeOptions options;
    options.maxDepth = settings_.maxNestingDepth;
    options.maxNodes = static_cast<std::uint64_t>(settings_.maxNodes);
    options.maxProtoCopies = static_cast<std::uint64_t>(settings_.maxProtoCopies);
    return options;
}

ParseRules WorldLoader::rulesFor(const Job& job) const {
    ParseRules rules;
    rules.mayReadLocal = !isRemote(job.base);
    rules.budget = job.world->budget;
    return rules;
}

Fetcher& WorldLoader::fetcherFor(const Job& job) {
    return job.resource ? *resourceFetcher_ : *mainFetcher_;
}

bool WorldLoader::current(const std::shared_ptr<Job>& job) const {
    return job->resource ? job->generation == resourceGeneration_
                         : (job_ == job && job->generation == mainGeneration_);
}

void WorldLoader::startDocument(std::shared_ptr<Job> job) {
    Fetcher::Progress progress;
    if (!job->resource && events_.progress) {
        progress = events_.progress;
    }
    fetcherFor(*job).fetch(
        job->address,
        [this, job](const FetchResult& r) {
            if (current(job)) {
                documentFetched(job, r);
            }
        },
        progress, job->world->budget);
}

// Runs step later, once the sliced load whose pause this is has ended,
// unless the job is no longer wanted by then.
void WorldLoader::afterPause(const std::shared_ptr<Job>& job, std::function<void()> step) {
    QTimer::singleShot(kAfterPauseMs, this, [this, job, step = std::move(step)] {
        if (current(job)) {
            step();
        }
    });
}

// The load's progress through its text: the pre-pass is the first part of
// the way, the parse the rest, counted in the text's bytes.
std::function<void(double)> WorldLoader::progressFor(const std::shared_ptr<Job>& job,
                                                     std::size_t bytes, double from, double to) {
    if (job->resource || !events_.progress) {
        return {};
    }
    return [this, bytes, from, to](double done) {
        const double share = from + (to - from) * std::clamp(done, 0.0, 1.0);
        events_.progress(static_cast<std::int64_t>(share * static_cast<double>(bytes)),
                         static_cast<std::int64_t>(bytes));
    };
}

void WorldLoader::documentFetched(const std::shared_ptr<Job>& job, const FetchResult& r) {
    if (!r.ok) {
        fail(job, r.error);
        return;
    }
    if (insideSlicePause()) {
        afterPause(job, [this, job, r] { documentFetched(job, r); });
        return;
    }
    job->base = r.finalAddress.empty() ? job->address : splitFragment(r.finalAddress).first;
    SanitizeOptions options = limitedOptions();
    options.readHeaderless = true;
    const std::string_view bytes(r.data.constData(), static_cast<std::size_t>(r.data.size()));
    job->bytes = bytes.size();
    SanitizeResult s;
    {
        const SlicedLoad sliced([this, job] { return current(job); },
                                progressFor(job, bytes.size(), 0.0, kPrePassShare));
        s = sanitizeVrml(bytes, options);
    }
    if (!current(job)) {
        return;  // cancelled while the pre-pass ran in slices
    }
    if (!s.ok) {
        fail(job, couldNotLoad(job->address, s.error));
        return;
    }
    job->version = s.version;
    if (s.declaresExterns()) {
        job->externs =
            std::make_unique<ExternLinker>(job->base, std::string(bytes), std::move(s), options);
        fetchExternProtos(job);
        return;
    }
    job->text = std::move(s.text);
    job->warnings = std::move(s.warnings);
    // Parsed from the event loop, once the fetched bytes are gone.
    QMetaObject::invokeMethod(
        this,
        [this, job] {
            if (current(job)) {
                finishJob(job);
            }
        },
        Qt::QueuedConnection);
}

void WorldLoader::fail(const std::shared_ptr<Job>& job, const std::string& error) {
    LoadedDocument doc;
    doc.address = job->address;
    doc.error = error;
    if (!job->resource) {
        job_.reset();
    }
    job->done(std::move(doc), {});
}

void WorldLoader::fetchExternProtos(const std::shared_ptr<Job>& job) {
    for (const std::string& doc : job->externs->wanted()) {
        WorldShare& world = *job->world;
        world.externFiles.fetch(
            fetcherFor(*job), doc, world.budget, [this, job, doc](const FetchResult& r) {
                if (!current(job)) {
                    return;
                }
                job->externs->arrived(
                    doc, r.ok,
                    std::string_view(r.data.constData(), static_cast<std::size_t>(r.data.size())),
                    r.error);
                fetchExternProtos(job);
            });
    }
    if (job->externs->settled()) {
        finishJob(job);
    }
}

void WorldLoader::finishJob(const std::shared_ptr<Job>& job) {
    if (job->parsed) {
        return;
    }
    if (insideSlicePause()) {
        afterPause(job, [this, job] { finishJob(job); });
        return;
    }
    job->parsed = true;
    const SlicedLoad sliced([this, job] { return current(job); },
                            progressFor(job, job->bytes, kPrePassShare, 1.0));
    ParsedDocument parsed;
    if (!job->externs) {
        parsed = parseDocument(std::move(job->text), job->version, job->base, {}, rulesFor(*job));
    }
    // What the engine could not be given stands in as an empty PROTO; then
    // the parse is tried again.
    for (int round = 0; job->externs; ++round) {
        LinkedTexts linked = job->externs->link();
        job->warnings = std::move(linked.warnings);
        if (!linked.error.empty()) {
            parsed = ParsedDocument{};
            parsed.error = linked.error;
            break;
        }
        parsed = parseDocument(std::move(linked.text), job->version, job->base, linked.externs,
                               rulesFor(*job));
        if (parsed.scene || round >= kMaxStandInRounds ||
            !job->externs->standIn(parsed.externFailures)) {
            break;
        }
    }
    if (!current(job)) {
        return;  // cancelled while the parse ran in slices
    }
    LoadedDocument doc;
    doc.address = job->address;
    doc.version = job->version;
    doc.warnings = std::move(job->warnings);
    doc.warnings.insert(doc.warnings.end(), parsed.warnings.begin(), parsed.warnings.end());
    std::string overLimit;
    if (!parsed.scene) {
        doc.error = couldNotLoad(job->address, parsed.error);
    } else if (!job->resource &&
               !job->world->tally.startWorld(job->address, parsed.check, &overLimit)) {
        doc.error = couldNotLoad(job->address, overLimit);
    } else {
        doc.ok = true;
        doc.scene = parsed.scene;
        doc.check = std::move(parsed.check);
        doc.check.geometry.clear();
    }
    if (!job->resource) {
        job_.reset();
    }
    job->done(std::move(doc), std::move(parsed.resources));
}

// --- resources ---------------------------------------------------------

void WorldLoader::cancelResources() {
    ++resourceGeneration_;
    for (std::uint64_t id : imageRequests_) {
        TextureStore::instance().cancel(id);
    }
    imageRequests_.clear();
    inlines_.clear();
    docs_.clear();
    pending_ = 0;
    resourceFetcher_->cancelAll();
}

void WorldLoader::loadResources(SoNode* scene, const std::string& address) {
    if (scene == nullptr) {
        return;
    }
    // What a fetched document holds is the web's when it came from the web
    // (the parse walked it already); a scene the host made is the host's.
    const bool fetched = parsed_ && parsed_.get() == scene;
    const SceneResources found =
        fetched ? std::move(parsedResources_) : collectResources(scene, address);
    if (fetched) {
        shownWorld_ = std::move(parsedWorld_);
    } else if (!shownWorld_) {
        shownWorld_ = std::make_shared<WorldShare>(settings_);
    }
    parsed_ = SceneRef();
    parsedResources_ = {};
    parsedWorld_.reset();
    loadResourcesWithin(found, Referrer{address, {address}, !fetched || !isRemote(address)});
}

void WorldLoader::loadResourcesWithin(const SceneResources& found, const Referrer& from) {
    std::map<SoVRMLInline*, InlineUse> places;
    for (const InlineUse& use : found.inlineUses) {
        InlineUse& place = places[use.node];
        place.node = use.node;
        place.uses = saturatingAdd(place.uses, use.uses);
        place.depth = std::max(place.depth, use.depth);
    }
    for (SoVRMLInline* node : found.inlines) {
        const auto it = places.find(node);
        watchInline(node, from, it == places.end() ? InlineUse{node, 1, 0} : it->second);
    }
    requestImages(found.images, from.mayReadLocal);
}

void WorldLoader::watchInline(SoVRMLInline* node, const Referrer& from, const InlineUse& place) {
    auto watch = std::make_unique<InlineWatch>();
    watch->loader = this;
    watch->node = node;
    node->ref();
    watch->from = from;
    watch->place = place;
    if (node->getChildData() != nullptr) {
        watch->shown = splitFragment(resolveAddress(from.address, firstUrl(node->url))).first;
    }
    watch->sensor.setFunction(&WorldLoader::inlineUrlChanged);
    watch->sensor.setData(watch.get());
    watch->sensor.attach(&node->url);
    inlines_.push_back(std::move(watch));
    startInline(*inlines_.back());
}

void WorldLoader::inlineUrlChanged(void* data, SoSensor*) {
    auto* watch = static_cast<InlineWatch*>(data);
    watch->loader->startInline(*watch);
}

void WorldLoader::startInline(InlineWatch& watch) {
    const std::string ref = firstUrl(watch.node->url);
    const std::string doc =
        ref.empty() ? std::string() : splitFragment(resolveAddress(watch.from.address, ref)).first;
    if (doc == watch.shown) {
        return;
    }
    watch.shown = doc;
    ++watch.load;
    std::string refusal;
    const std::vector<std::string>& chain = watch.from.chain;
    if (doc.empty()) {
        watch.node->setChildData(nullptr);
    } else if (std::find(chain.begin(), chain.end(), doc) != chain.end()) {
        refusal = fillIn(kIncludesItself, {doc});
    } else if (!watch.from.mayReadLocal && !isRemote(doc)) {
        refusal = fillIn(kLocalFromWeb, {doc});
    } else if (static_cast<int>(chain.size()) > settings_.maxInlineDepth) {
        refusal = fillIn(kNestsTooDeep, {doc, std::to_string(settings_.maxInlineDepth)});
    } else if (countInline(watch, doc)) {
        if (!watch.pending) {
            watch.pending = true;
            ++pending_;
        }
        SharedDoc& shared = sharedDoc(doc, watch.from);
        if (shared.state == SharedDoc::State::Loading) {
            shared.waiting.emplace_back(&watch, watch.load);
            return;
        }
        if (shared.state == SharedDoc::State::Ready && attach(watch, shared) && events_.changed) {
            events_.changed();
        }
    }
    if (!refusal.empty()) {
        warn(refusal);
    }
    inlineDone(watch);
}

// One more Inline node that loads a file; past the limit, the first one
// refused says so.
bool WorldLoader::countInline(InlineWatch& watch, const std::string& doc) {
    if (watch.counted) {
        return true;
    }
    std::string reason;
    if (!shownWorld_->tally.countInline(&reason)) {
        if (!shownWorld_->inlinesCapped) {
            shownWorld_->inlinesCapped = true;
            warn(fillIn(kInlineSkipped, {doc, reason}));
        }
        return false;
    }
    watch.counted = true;
    return true;
}

// The document an Inline names: already in or on its way, or fetched now.
WorldLoader::SharedDoc& WorldLoader::sharedDoc(const std::string& doc, const Referrer& from) {
    std::unique_ptr<SharedDoc>& slot = docs_[doc];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<SharedDoc>();
    slot->from = from;
    auto job = std::make_shared<Job>();
    job->address = doc;
    job->resource = true;
    job->generation = resourceGeneration_;
    job->world = shownWorld_;
    job->done = [this, doc](LoadedDocument loaded, SceneResources found) {
        docArrived(doc, std::move(loaded), found);
    };
    startDocument(job);
    return *slot;
}

void WorldLoader::docArrived(const std::string& doc, LoadedDocument loaded,
                             const SceneResources& found) {
    const auto it = docs_.find(doc);
    if (it == docs_.end()) {
        return;
    }
    SharedDoc& shared = *it->second;
    for (const std::string& w : loaded.warnings) {
        warn(doc + ": " + w);
    }
    if (!loaded.ok) {
        shared.state = SharedDoc::State::Failed;
        warn(loaded.error);
    } else {
        shared.state = SharedDoc::State::Ready;
        shared.scene = loaded.scene;
        shownWorld_->tally.addDocument(doc, loaded.check);
        Referrer inside{doc, shared.from.chain, !isRemote(doc)};
        inside.chain.push_back(doc);
        loadResourcesWithin(found, inside);
    }
    std::vector<std::pair<InlineWatch*, std::uint64_t>> waiting;
    waiting.swap(shared.waiting);
    std::vector<InlineWatch*> current;
    bool linked = false;
    for (const auto& [watch, load] : waiting) {
        if (watch->load == load) {
            current.push_back(watch);
            linked |= shared.state == SharedDoc::State::Ready && attach(*watch, shared);
        }
    }
    if (linked && events_.inlineArrived) {
        events_.inlineArrived(shared.scene.get());
    }
    if (linked && events_.changed) {
        events_.changed();
    }
    for (InlineWatch* watch : current) {
        inlineDone(*watch);
    }
}

// Shows the shared scene in the Inline, unless the world would then include
// itself or pass a limit.
bool WorldLoader::attach(InlineWatch& watch, SharedDoc& shared) {
    std::string reason;
    if (!shownWorld_->tally.link(watch.from.address, watch.place, watch.shown, &reason)) {
        if (!shared.refusalTold) {
            shared.refusalTold = true;
            warn(fillIn(kInlineSkipped, {watch.shown, reason}));
        }
        return false;
    }
    watch.node->setFullURLName(watch.shown.c_str());
    watch.node->setChildData(shared.scene.get());
    return true;
}

void WorldLoader::inlineDone(InlineWatch& watch) {
    if (watch.pending) {
        watch.pending = false;
        resourceDone();
    }
}

void WorldLoader::requestImages(const std::vector<std::string>& images, bool mayReadLocal) {
    const std::uint64_t generation = resourceGeneration_;
    for (const std::string& u : images) {
        if (!mayReadLocal && !isRemote(u)) {
            continue;  // the parse warned of it
        }
        ++pending_;
        imageRequests_.push_back(TextureStore::instance().request(
            u,
            [this, generation](bool, const std::string& message) {
                if (generation != resourceGeneration_) {
                    return;
                }
                if (!message.empty()) {
                    warn(message);
                }
                resourceDone();  // an image in its node draws again by itself
            },
            shownWorld_ ? shownWorld_->budget : nullptr));
    }
}

void WorldLoader::warn(const std::string& text) {
    if (events_.warning) {
        events_.warning(text);
    }
}

void WorldLoader::resourceDone() {
    if (pending_ > 0) {
        --pending_;
    }
    if (pending_ == 0 && events_.finished) {
        events_.finished();
    }
}

LoadedDocument WorldLoader::parseFragment(const std::string& text, const std::string& baseAddress) {
    LoadedDocument doc;
    doc.address = baseAddress;
    const std::string full = text.rfind("#VRML", 0) == 0 ? text : std::string(kHeader) + text;
    SanitizeOptions options = limitedOptions();
    SanitizeResult s = sanitizeVrml(full, options);
    if (!s.ok) {
        doc.error = kTextUnreadable + s.error;
        return doc;
    }
    ParsedDocument parsed = parseDocument(std::move(s.text), s.version, baseAddress, {});
    doc.warnings = std::move(s.warnings);
    doc.warnings.insert(doc.warnings.end(), parsed.warnings.begin(), parsed.warnings.end());
    if (!parsed.scene) {
        doc.error = kTextUnreadable + parsed.error;
        return doc;
    }
    doc.ok = true;
    doc.version = s.version;
    doc.scene = SceneRef(unwrapFragment(parsed.scene.get()));
    return doc;
}

}  // namespace vrml
