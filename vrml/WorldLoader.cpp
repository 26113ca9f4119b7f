#include "vrml/WorldLoader.h"

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoNode.h>

#include <QTimer>
#include <algorithm>

#include "vrml/DocumentParser.h"
#include "vrml/Fetcher.h"
#include "vrml/FullTail.h"
#include "vrml/Sanitizer.h"
#include "vrml/TextureStore.h"
#include "vrml/Url.h"

namespace vrml {
namespace {

constexpr const char* kHeader = "#VRML V2.0 utf8\n";
constexpr std::size_t kMaxExternFiles = 64;

std::string couldNotLoad(const std::string& address, const std::string& reason) {
    return "Could not load " + address + ": " + reason;
}

std::vector<SoNode*> nodesOfType(SoNode* scene, SoType type) {
    std::vector<SoNode*> out;
    SoSearchAction search;
    search.setType(type);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i) {
        SoNode* n = fullTail(paths[i], type);
        if (std::find(out.begin(), out.end(), n) == out.end()) {
            out.push_back(n);
        }
    }
    return out;
}

std::string firstUrl(const SoMFString& field) {
    for (int i = 0; i < field.getNum(); ++i) {
        if (field[i].getLength() > 0) {
            return field[i].getString();
        }
    }
    return {};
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
    std::string address;
    std::uint64_t generation = 0;
    bool resource = false;  // an Inline, not the world itself
    std::function<void(LoadedDocument)> done;
    std::string text;
    int version = 2;
    std::vector<std::string> warnings;
    ExternFiles externs;
    std::set<std::string> requested;
    int pendingExterns = 0;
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
    auto job = std::make_shared<Job>();
    job->address = address;
    job->generation = ++mainGeneration_;
    job->done = std::move(done);
    job_ = job;
    startDocument(job);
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
            if (!current(job)) {
                return;
            }
            if (!r.ok) {
                fail(job, r.error);
                return;
            }
            SanitizeOptions options;
            options.maxDepth = settings_.maxNestingDepth;
            SanitizeResult s =
                sanitizeVrml(std::string_view(r.data.constData(), r.data.size()), options);
            if (!s.ok) {
                fail(job, couldNotLoad(job->address, s.error));
                return;
            }
            job->text = std::move(s.text);
            job->version = s.version;
            job->warnings = std::move(s.warnings);
            job->requested.insert(job->address);
            fetchExternProtos(job, s.externProtoUrls, job->address);
            if (job->pendingExterns == 0) {
                finishJob(job);
            }
        },
        progress);
}

void WorldLoader::fail(const std::shared_ptr<Job>& job, const std::string& error) {
    LoadedDocument doc;
    doc.address = job->address;
    doc.error = error;
    if (!job->resource) {
        job_.reset();
    }
    job->done(std::move(doc));
}

void WorldLoader::fetchExternProtos(std::shared_ptr<Job> job, const std::vector<std::string>& urls,
                                    const std::string& base) {
    for (const std::string& url : urls) {
        const std::string doc = splitFragment(resolveAddress(base, url)).first;
        if (doc.empty() || job->requested.count(doc) > 0 ||
            job->requested.size() >= kMaxExternFiles) {
            continue;
        }
        job->requested.insert(doc);
        ++job->pendingExterns;
        fetcherFor(*job).fetch(doc, [this, job, doc](const FetchResult& r) {
            if (!current(job)) {
                return;
            }
            --job->pendingExterns;
            if (r.ok) {
                SanitizeOptions options;
                options.maxDepth = settings_.maxNestingDepth;
                SanitizeResult s =
                    sanitizeVrml(std::string_view(r.data.constData(), r.data.size()), options);
                if (s.ok) {
                    job->externs[doc] = ExternFile{std::move(s.text), s.version};
                    fetchExternProtos(job, s.externProtoUrls, doc);
                } else {
                    job->warnings.push_back("EXTERNPROTO " + doc + ": " + s.error);
                }
            }
            if (job->pendingExterns == 0) {
                finishJob(job);
            }
        });
    }
}

void WorldLoader::finishJob(std::shared_ptr<Job> job) {
    ParsedDocument parsed = parseDocument(job->text, job->version, job->address, job->externs);
    LoadedDocument doc;
    doc.address = job->address;
    doc.version = job->version;
    doc.warnings = job->warnings;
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
    job->done(std::move(doc));
}

// --- resources ---------------------------------------------------------

void WorldLoader::cancelResources() {
    ++resourceGeneration_;
    for (std::uint64_t id : imageRequests_) {
        TextureStore::instance().cancel(id);
    }
    imageRequests_.clear();
    for (SoNode* n : heldInlines_) {
        n->unref();
    }
    heldInlines_.clear();
    pending_ = 0;
    resourceFetcher_->cancelAll();
}

void WorldLoader::loadResources(SoNode* scene, const std::string& address) {
    loadResourcesWithin(scene, address, {address});
}

void WorldLoader::loadResourcesWithin(SoNode* scene, const std::string& address,
                                      const std::vector<std::string>& chain) {
    if (scene == nullptr) {
        return;
    }
    for (SoNode* n : nodesOfType(scene, SoVRMLInline::getClassTypeId())) {
        auto* node = static_cast<SoVRMLInline*>(n);
        if (node->getChildData() == nullptr) {
            startInline(node, address, chain);
        }
    }
    requestImages(scene);
}

void WorldLoader::startInline(SoVRMLInline* node, const std::string& base,
                              std::vector<std::string> chain) {
    const std::string ref = firstUrl(node->url);
    if (ref.empty()) {
        return;
    }
    const std::string doc = splitFragment(resolveAddress(base, ref)).first;
    if (std::find(chain.begin(), chain.end(), doc) != chain.end()) {
        warn("Inline " + doc + " includes itself; it was skipped");
        return;
    }
    if (static_cast<int>(chain.size()) > settings_.maxInlineDepth) {
        warn("Inline " + doc + " nests deeper than " + std::to_string(settings_.maxInlineDepth) +
             " levels; it was skipped");
        return;
    }
    chain.push_back(doc);
    node->ref();
    heldInlines_.push_back(node);
    ++pending_;
    auto job = std::make_shared<Job>();
    job->address = doc;
    job->resource = true;
    job->generation = resourceGeneration_;
    job->done = [this, node, chain](LoadedDocument loaded) {
        inlineLoaded(node, chain, std::move(loaded));
    };
    startDocument(job);
}

void WorldLoader::inlineLoaded(SoVRMLInline* node, const std::vector<std::string>& chain,
                               LoadedDocument loaded) {
    for (const std::string& w : loaded.warnings) {
        warn(w);
    }
    if (!loaded.ok) {
        warn(loaded.error);
    } else {
        node->setFullURLName(chain.back().c_str());
        node->setChildData(loaded.scene.get());
        loadResourcesWithin(loaded.scene.get(), chain.back(), chain);
        if (events_.inlineArrived) {
            events_.inlineArrived(loaded.scene.get());
        }
        if (events_.changed) {
            events_.changed();
        }
    }
    auto held = std::find(heldInlines_.begin(), heldInlines_.end(), node);
    if (held != heldInlines_.end()) {
        heldInlines_.erase(held);
        node->unref();
    }
    resourceDone();
}

void WorldLoader::requestImages(SoNode* scene) {
    std::set<std::string> urls;
    for (SoNode* n : nodesOfType(scene, SoVRMLImageTexture::getClassTypeId())) {
        const std::string u = firstUrl(static_cast<SoVRMLImageTexture*>(n)->url);
        if (!u.empty()) {
            urls.insert(u);
        }
    }
    for (SoNode* n : nodesOfType(scene, SoVRMLBackground::getClassTypeId())) {
        auto* bg = static_cast<SoVRMLBackground*>(n);
        for (const SoMFString* f : {&bg->frontUrl, &bg->backUrl, &bg->leftUrl, &bg->rightUrl,
                                    &bg->topUrl, &bg->bottomUrl}) {
            const std::string u = firstUrl(*f);
            if (!u.empty()) {
                urls.insert(u);
            }
        }
    }
    const std::uint64_t generation = resourceGeneration_;
    for (const std::string& u : urls) {
        ++pending_;
        imageRequests_.push_back(TextureStore::instance().request(
            u, [this, generation](bool ok, const std::string& error) {
                if (generation != resourceGeneration_) {
                    return;
                }
                if (!ok) {
                    warn(error);
                } else if (events_.changed) {
                    events_.changed();
                }
                resourceDone();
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
    SanitizeResult s = sanitizeVrml(full, options);
    if (!s.ok) {
        doc.error = "The VRML text could not be read: " + s.error;
        return doc;
    }
    ParsedDocument parsed = parseDocument(s.text, s.version, baseAddress, {});
    doc.warnings = std::move(s.warnings);
    doc.warnings.insert(doc.warnings.end(), parsed.warnings.begin(), parsed.warnings.end());
    if (!parsed.scene) {
        doc.error = "The VRML text could not be read: " + parsed.error;
        return doc;
    }
    doc.ok = true;
    doc.version = s.version;
    doc.scene = SceneRef(unwrapFragment(parsed.scene.get()));
    return doc;
}

}  // namespace vrml
