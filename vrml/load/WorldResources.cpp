// The Inlines and images of a shown world: each document an Inline names
// is fetched and parsed once for the world and shared by every Inline that
// names it, within the world's limits and never in a loop.
#include <algorithm>
#include <map>

#include "vrml/fetch/Url.h"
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
        shownWorld_ = std::make_shared<WorldShare>(limits_);
    }
    parsed_ = SceneRef();
    parsedResources_ = {};
    parsedWorld_.reset();
    loadResourcesWithin(found, Referrer{address, {address}, !fetched || !isRemote(address)});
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
    } else if (static_cast<int>(chain.size()) > limits_.maxInlineDepth) {
        refusal = fillIn(kNestsTooDeep, {doc, std::to_string(limits_.maxInlineDepth)});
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
        if (shared.state == SharedDoc::State::Ready && attach(watch, shared)) {
            shown(doc, shared);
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
    watch.node->setFullURLName(watch.shown.c_str());
    watch.node->setChildData(shared.scene.get());
    return true;
}

// A shared scene is in the world now: the first time, the host takes in
// what it holds; every time, it is drawn again.
void WorldLoader::shown(const std::string& doc, SharedDoc& shared) {
    if (!shared.announced && events_.inlineArrived) {
        events_.inlineArrived(shared.scene.get(), doc, !isRemote(doc));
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

}  // namespace vrml
