// The Inlines and images of a shown world: each document an Inline names
// is fetched and parsed once for the world (or for an added node) and
// shared by every Inline there that names it, within the world's limits
// and never in a loop. An Inline whose document cannot be had shows the
// next one its URLs name.
#include <Inventor/VRMLnodes/SoVRMLInline.h>

#include <algorithm>
#include <map>

#include "vrml/fetch/Url.h"
#include "vrml/load/InlineNodes.h"
#include "vrml/load/TextureStore.h"
#include "vrml/load/WorldLoader.h"
#include "vrml/load/WorldLoaderParts.h"
#include "vrml/load/WorldShare.h"
#include "vrml/text/ExpansionTally.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kIncludesItself = "Inline %s includes itself; it was skipped";
constexpr const char* kNestsTooDeep = "Inline %s nests deeper than %s levels; it was skipped";
constexpr const char* kLocalFromWeb = "Inline %s: a world from the web may not read local files";
constexpr const char* kInlineSkipped = "Inline %s skipped: %s";

}  // namespace

void WorldLoader::cancelResources() {
    ++resourceGeneration_;
    for (std::uint64_t id : imageRequests_) {
        TextureStore::instance().cancel(id);
    }
    imageRequests_.clear();
    inlines_.clear();
    docs_.clear();
    shownWorld_.reset();  // the next scene shown is a world of its own
    pending_ = 0;
    resourceFetcher_->cancelAll();
}

void WorldLoader::loadResources(SoNode* scene, const std::string& address, std::uint64_t owner) {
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
        shownWorld_ = std::make_shared<WorldShare>(limits_);
    }
    parsed_ = SceneRef();
    parsedResources_ = {};
    parsedWorld_.reset();
    loadResourcesWithin(found, Referrer{address, {address}, !fetched || !isRemote(address), owner});
}

void WorldLoader::loadResources(SoNode* scene, const std::string& address, bool mayReadLocal) {
    if (scene == nullptr) {
        return;
    }
    if (!shownWorld_) {
        shownWorld_ = std::make_shared<WorldShare>(limits_);
    }
    loadResourcesWithin(collectResources(scene, address),
                        Referrer{address, {address}, mayReadLocal});
}

void WorldLoader::dropResources(std::uint64_t owner) {
    for (auto it = inlines_.begin(); it != inlines_.end();) {
        if (it->second->from.owner != owner) {
            ++it;
            continue;
        }
        const bool wasPending = it->second->pending;
        it = inlines_.erase(it);
        if (wasPending) {
            resourceDone();
        }
    }
    for (auto it = docs_.begin(); it != docs_.end();) {
        it = it->first.first == owner ? docs_.erase(it) : std::next(it);
    }
}

void WorldLoader::loadResourcesWithin(const SceneResources& found, const Referrer& from) {
    std::map<const SoNode*, InlineUse> places;
    for (const InlineUse& use : found.inlineUses) {
        InlineUse& place = places[use.node];
        place.node = use.node;
        place.uses = saturatingAdd(place.uses, use.uses);
        place.depth = std::max(place.depth, use.depth);
    }
    for (SoNode* node : found.inlines) {
        const auto it = places.find(node);
        watchInline(node, from, it == places.end() ? InlineUse{nullptr, 1, 0} : it->second);
    }
    requestImages(found.images, from.mayReadLocal);
}

std::vector<std::string> WorldLoader::documentsOf(const InlineWatch& watch) const {
    std::vector<std::string> docs;
    for (const std::string& ref : inlineUrls(watch.node)) {
        docs.push_back(splitFragment(resolveAddress(watch.from.address, ref)).first);
    }
    return docs;
}

void WorldLoader::watchInline(SoNode* node, const Referrer& from, const InlineUse& place) {
    auto watch = std::make_unique<InlineWatch>();
    watch->loader = this;
    watch->id = ++lastInlineId_;
    watch->node = node;
    node->ref();
    watch->from = from;
    watch->place = place;
    if (inlineScene(node) != nullptr) {
        watch->docs = documentsOf(*watch);
        watch->shown = watch->docs.empty() ? std::string() : watch->docs.front();
    }
    watch->sensor.setFunction(&WorldLoader::inlineUrlChanged);
    watch->sensor.setData(watch.get());
    watch->sensor.attach(inlineUrlField(node));
    InlineWatch& placed = *watch;
    inlines_.emplace(placed.id, std::move(watch));
    startInline(placed);
}

void WorldLoader::inlineUrlChanged(void* data, SoSensor*) {
    auto* watch = static_cast<InlineWatch*>(data);
    watch->loader->startInline(*watch);
}

void WorldLoader::startInline(InlineWatch& watch) {
    std::vector<std::string> docs = documentsOf(watch);
    if (docs == watch.docs && (docs.empty() || !watch.shown.empty())) {
        return;
    }
    watch.docs = std::move(docs);
    watch.tried = 0;
    ++watch.load;
    if (watch.docs.empty()) {
        watch.shown.clear();
        showInlineScene(watch.node, nullptr, {});
        inlineDone(watch);
        return;
    }
    tryNextDocument(watch);
}

// The first document of the list from watch.tried on that may be shown
// here: the watch stays pending while it is on its way; one that failed
// passes to the next.
void WorldLoader::tryNextDocument(InlineWatch& watch) {
    const std::vector<std::string>& chain = watch.from.chain;
    for (; watch.tried < watch.docs.size(); ++watch.tried) {
        const std::string& doc = watch.docs[watch.tried];
        watch.shown = doc;
        if (std::find(chain.begin(), chain.end(), doc) != chain.end()) {
            warn(fillIn(kIncludesItself, {doc}));
            continue;
        }
        if (!watch.from.mayReadLocal && !isRemote(doc)) {
            warn(fillIn(kLocalFromWeb, {doc}));
            continue;
        }
        if (static_cast<int>(chain.size()) > limits_.maxInlineDepth) {
            warn(fillIn(kNestsTooDeep, {doc, std::to_string(limits_.maxInlineDepth)}));
            continue;
        }
        if (!countInline(watch, doc)) {
            break;
        }
        SharedDoc& shared = sharedDoc(doc, watch.from);
        if (shared.state == SharedDoc::State::Failed) {
            continue;  // told when it failed
        }
        if (shared.state == SharedDoc::State::Loading) {
            if (!watch.pending) {
                watch.pending = true;
                ++pending_;
            }
            shared.waiting.emplace_back(watch.id, watch.load);
            return;
        }
        if (attach(watch, shared)) {
            shown(doc, shared);
        }
        break;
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
    const DocKey key{from.owner, doc};
    std::unique_ptr<SharedDoc>& slot = docs_[key];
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
    job->done = [this, key](LoadedDocument loaded, SceneResources found) {
        docArrived(key, std::move(loaded), found);
    };
    startDocument(job);
    return *slot;
}

void WorldLoader::docArrived(const DocKey& key, LoadedDocument loaded,
                             const SceneResources& found) {
    const auto it = docs_.find(key);
    if (it == docs_.end()) {
        return;
    }
    const std::string& doc = key.second;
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
        Referrer inside{doc, shared.from.chain, !isRemote(doc), shared.from.owner};
        inside.chain.push_back(doc);
        loadResourcesWithin(found, inside);
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> waiting;
    waiting.swap(shared.waiting);
    std::vector<InlineWatch*> current;
    for (const auto& [id, load] : waiting) {
        const auto w = inlines_.find(id);
        if (w != inlines_.end() && w->second->load == load) {
            current.push_back(w->second.get());
        }
    }
    if (shared.state == SharedDoc::State::Failed) {
        for (InlineWatch* watch : current) {
            ++watch->tried;  // the next URL of its list, if any
            tryNextDocument(*watch);
        }
        return;
    }
    bool linked = false;
    for (InlineWatch* watch : current) {
        linked |= attach(*watch, shared);
    }
    if (linked) {
        shown(doc, shared);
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
    showInlineScene(watch.node, shared.scene.get(), watch.shown);
    return true;
}

// A shared scene is in the world now: the first time, the host takes in
// what it holds; every time, it is drawn again.
void WorldLoader::shown(const std::string& doc, SharedDoc& shared) {
    if (!shared.announced && events_.inlineArrived) {
        events_.inlineArrived(shared.scene.get(), doc, !isRemote(doc), shared.from.owner);
    }
    shared.announced = true;
    if (events_.changed) {
        events_.changed();
    }
}

void WorldLoader::inlineDone(InlineWatch& watch) {
    if (watch.pending) {
        watch.pending = false;
        resourceDone();
    }
}

void WorldLoader::requestImages(const std::vector<ImageUrls>& images, bool mayReadLocal) {
    const std::uint64_t generation = resourceGeneration_;
    for (const ImageUrls& all : images) {
        ImageUrls urls;
        std::copy_if(all.begin(), all.end(), std::back_inserter(urls),
                     [&](const std::string& u) { return mayReadLocal || isRemote(u); });
        if (urls.empty()) {
            continue;  // the parse warned of them
        }
        ++pending_;
        imageRequests_.push_back(TextureStore::instance().request(
            urls,
            [this, generation](bool ok, const std::string& message) {
                if (generation != resourceGeneration_) {
                    return;
                }
                if (!message.empty()) {
                    warn(message);
                }
                if (ok && events_.changed) {
                    events_.changed();  // a texture node draws it by itself; a Background does not
                }
                resourceDone();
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

}  // namespace vrml
