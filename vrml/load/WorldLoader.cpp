#include "vrml/load/WorldLoader.h"

#include <Inventor/nodes/SoNode.h>

#include <QMetaObject>
#include <QTimer>
#include <algorithm>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/load/ExternLinker.h"
#include "vrml/load/TextureStore.h"
#include "vrml/load/WorldLoaderParts.h"
#include "vrml/load/WorldShare.h"
#include "vrml/text/ExpansionTally.h"
#include "vrml/text/LoadSlices.h"
#include "vrml/text/Sanitizer.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kHeader = "#VRML V2.0 utf8\n";
constexpr const char* kTextUnreadable = "The VRML text could not be read: ";
constexpr int kMaxStandInRounds = 8;
constexpr int kAfterPauseMs = 1;
constexpr double kPrePassShare = 0.15;  // of a load's progress through its text
// Number lists of a face set this long are read by the pre-pass (NumberLists.h).
constexpr std::size_t kTakenListBytes = 64 * 1024;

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

WorldLoader::WorldLoader(const LoadLimits& limits, Events events, QObject* parent)
    : QObject(parent),
      limits_(limits),
      events_(std::move(events)),
      mainFetcher_(std::make_unique<Fetcher>(limits.fetch)),
      resourceFetcher_(std::make_unique<Fetcher>(limits.fetch)) {
    TextureStore::instance().setLimits(limits.fetch);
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
    job->world = std::make_shared<WorldShare>(limits_);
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
    options.maxDepth = limits_.maxNestingDepth;
    options.maxNodes = static_cast<std::uint64_t>(limits_.maxNodes);
    options.maxProtoCopies = static_cast<std::uint64_t>(limits_.maxProtoCopies);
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
        SanitizeOptions taking = options;
        taking.takeListsFrom = kTakenListBytes;
        s = sanitizeVrml(bytes, taking);
        if (s.ok && s.lists && s.declaresExterns()) {
            s = sanitizeVrml(bytes, options);  // the linker works on the whole text
        }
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
    job->lists = std::move(s.lists);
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
        world.files.fetch(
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
        ParseRules rules = rulesFor(*job);
        rules.lists = std::move(job->lists);
        parsed = parseDocument(std::move(job->text), job->version, job->base, {}, rules);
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

LoadedDocument WorldLoader::parseFragment(const std::string& text, const std::string& baseAddress) {
    return parseText(text, baseAddress, {});
}

LoadedDocument WorldLoader::parseWorldFragment(const std::string& text,
                                               const std::string& baseAddress, bool mayReadLocal) {
    ParseRules rules;
    rules.mayReadLocal = mayReadLocal;
    rules.budget = shownWorld_ ? shownWorld_->budget : nullptr;
    return parseText(text, baseAddress, rules);
}

LoadedDocument WorldLoader::parseText(const std::string& text, const std::string& baseAddress,
                                      const ParseRules& rules) {
    LoadedDocument doc;
    doc.address = baseAddress;
    const std::string full = text.rfind("#VRML", 0) == 0 ? text : std::string(kHeader) + text;
    SanitizeOptions options = limitedOptions();
    SanitizeResult s = sanitizeVrml(full, options);
    if (!s.ok) {
        doc.error = kTextUnreadable + s.error;
        return doc;
    }
    ParsedDocument parsed = parseDocument(std::move(s.text), s.version, baseAddress, {}, rules);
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
