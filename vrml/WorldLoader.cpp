#include "vrml/WorldLoader.h"

#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <QMetaObject>
#include <algorithm>

#include "vrml/DocumentParser.h"
#include "vrml/ExternLinker.h"
#include "vrml/Fetcher.h"
#include "vrml/Sanitizer.h"
#include "vrml/TextFormat.h"
#include "vrml/TextureStore.h"
#include "vrml/Url.h"

namespace vrml {
namespace {

constexpr const char* kHeader = "#VRML V2.0 utf8\n";
constexpr const char* kTextUnreadable = "The VRML text could not be read: ";
constexpr const char* kIncludesItself = "Inline %s includes itself; it was skipped";
constexpr const char* kNestsTooDeep = "Inline %s nests deeper than %s levels; it was skipped";
constexpr const char* kLocalFromWeb = "Inline %s: a world from the web may not read local files";
constexpr int kMaxStandInRounds = 8;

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
};

// An Inline of the shown world: what it is inside, and what it shows.
struct WorldLoader::InlineWatch {
    WorldLoader* loader = nullptr;
    SoVRMLInline* node = nullptr;  // referenced
    Referrer from;                 // the document it is in
    std::string shown;             // the document it shows, or is loading
    std::uint64_t load = 0;        // answers to older loads are dropped
    bool pending = false;          // counted among the pending resources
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
    job->done = [this, done = std::move(done)](LoadedDocument doc, SceneResources found) {
        parsed_ = doc.scene;
        parsedResources_ = std::move(found);
        done(std::move(doc));
    };
    job_ = job;
    startDocument(job);
}

ParseRules WorldLoader::rulesFor(const Job& job) const {
    ParseRules rules;
    rules.mayReadLocal = !isRemote(job.base);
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
        progress);
}

void WorldLoader::documentFetched(const std::shared_ptr<Job>& job, const FetchResult& r) {
    if (!r.ok) {
        fail(job, r.error);
        return;
    }
    job->base = r.finalAddress.empty() ? job->address : splitFragment(r.finalAddress).first;
    SanitizeOptions options;
    options.maxDepth = settings_.maxNestingDepth;
    options.maxNodes = static_cast<std::uint64_t>(settings_.maxNodes);
    options.readHeaderless = true;
    const std::string_view bytes(r.data.constData(), static_cast<std::size_t>(r.data.size()));
    SanitizeResult s = sanitizeVrml(bytes, options);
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
        fetcherFor(*job).fetch(doc, [this, job, doc](const FetchResult& r) {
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
    job->parsed = true;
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
    LoadedDocument doc;
    doc.address = job->address;
    doc.version = job->version;
    doc.warnings = std::move(job->warnings);
    doc.warnings.insert(doc.warnings.end(), parsed.warnings.begin(), parsed.warnings.end());
    if (!parsed.scene) {
        doc.error = couldNotLoad(job->address, parsed.error);
    } else {
        doc.ok = true;
        doc.scene = parsed.scene;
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
    parsed_ = SceneRef();
    parsedResources_ = {};
    loadResourcesWithin(found, Referrer{address, {address}, !fetched || !isRemote(address)});
}

void WorldLoader::loadResourcesWithin(const SceneResources& found, const Referrer& from) {
    for (SoVRMLInline* node : found.inlines) {
        watchInline(node, from);
    }
    requestImages(found.images, from.mayReadLocal);
}

void WorldLoader::watchInline(SoVRMLInline* node, const Referrer& from) {
    auto watch = std::make_unique<InlineWatch>();
    watch->loader = this;
    watch->node = node;
    node->ref();
    watch->from = from;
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
    if (doc.empty()) {
        watch.node->setChildData(nullptr);
        return;
    }
    const std::vector<std::string>& chain = watch.from.chain;
    if (std::find(chain.begin(), chain.end(), doc) != chain.end()) {
        warn(fillIn(kIncludesItself, {doc}));
        return;
    }
    if (!watch.from.mayReadLocal && !isRemote(doc)) {
        warn(fillIn(kLocalFromWeb, {doc}));
        return;
    }
    if (static_cast<int>(chain.size()) > settings_.maxInlineDepth) {
        warn(fillIn(kNestsTooDeep, {doc, std::to_string(settings_.maxInlineDepth)}));
        return;
    }
    if (!watch.pending) {
        watch.pending = true;
        ++pending_;
    }
    auto job = std::make_shared<Job>();
    job->address = doc;
    job->resource = true;
    job->generation = resourceGeneration_;
    job->done = [this, w = &watch, load = watch.load](LoadedDocument loaded, SceneResources found) {
        if (w->load == load) {
            inlineLoaded(*w, std::move(loaded), found);
        }
    };
    startDocument(job);
}

void WorldLoader::inlineLoaded(InlineWatch& watch, LoadedDocument loaded,
                               const SceneResources& found) {
    for (const std::string& w : loaded.warnings) {
        warn(watch.shown + ": " + w);
    }
    if (!loaded.ok) {
        warn(loaded.error);
    } else {
        Referrer inside{watch.shown, watch.from.chain, !isRemote(watch.shown)};
        inside.chain.push_back(watch.shown);
        watch.node->setFullURLName(watch.shown.c_str());
        watch.node->setChildData(loaded.scene.get());
        loadResourcesWithin(found, inside);
        if (events_.inlineArrived) {
            events_.inlineArrived(loaded.scene.get());
        }
        if (events_.changed) {
            events_.changed();
        }
    }
    watch.pending = false;
    resourceDone();
}

void WorldLoader::requestImages(const std::vector<std::string>& images, bool mayReadLocal) {
    const std::uint64_t generation = resourceGeneration_;
    for (const std::string& u : images) {
        if (!mayReadLocal && !isRemote(u)) {
            continue;  // the parse warned of it
        }
        ++pending_;
        imageRequests_.push_back(TextureStore::instance().request(
            u, [this, generation](bool, const std::string& message) {
                if (generation != resourceGeneration_) {
                    return;
                }
                if (!message.empty()) {
                    warn(message);
                }
                resourceDone();  // an image in its node draws again by itself
            }));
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
    SanitizeOptions options;
    options.maxDepth = settings_.maxNestingDepth;
    options.maxNodes = static_cast<std::uint64_t>(settings_.maxNodes);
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
