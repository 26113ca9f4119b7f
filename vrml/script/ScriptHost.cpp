#include "vrml/script/ScriptHost.h"

#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>

#include <QMetaObject>
#include <iostream>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/WorldLoader.h"
#include "vrml/load/WorldShare.h"
#include "vrml/scene/SceneInventory.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kLocalFromWeb = "%s: a world from the web may not read local files";
constexpr const char* kNothingToFetch = "no address to fetch";
constexpr const char* kPrintPrefix = "Script: ";
constexpr const char* kMoreProblems = " (and %s more, see the warnings)";
constexpr const char* kNoRoom = "the scripts of this world used up their memory";

// The nodes of a parsed text: a group the parser made around several, or one.
std::vector<SoNode*> topNodes(SoNode* scene) {
    std::vector<SoNode*> nodes;
    if (scene == nullptr) {
        return nodes;
    }
    if (scene->getTypeId() == SoGroup::getClassTypeId() && scene->getName().getLength() == 0 &&
        SoProtoInstance::findProtoInstance(scene) == nullptr) {
        const SoChildList* children = scene->getChildren();
        for (int i = 0; children != nullptr && i < children->getLength(); ++i) {
            SoNode* child = (*children)[i];
            if (!child->isOfType(SoProto::getClassTypeId())) {
                nodes.push_back(child);
            }
        }
    } else {
        nodes.push_back(scene);
    }
    return nodes;
}

}  // namespace

ScriptHost::ScriptHost(const FetchLimits& fetchLimits, const ScriptSettings& settings,
                       ScriptBrowserAccess access, QObject* parent)
    : QObject(parent),
      access_(std::move(access)),
      fetcher_(std::make_unique<Fetcher>(fetchLimits)),
      scripts_(std::make_unique<WorldScripts>(*this, settings, [this] {
          if (access_.settled) {
              access_.settled();
          }
      })) {}

ScriptHost::~ScriptHost() {
    scripts_.reset();
    fetcher_->cancelAll();
}

void ScriptHost::start(const std::vector<SoNode*>& scripts, const ScriptOrigin& origin) {
    scripts_->start(scripts, origin);
}

void ScriptHost::stop(const std::vector<SoNode*>& scripts) {
    scripts_->stop(scripts);
}

void ScriptHost::shutdownAll() {
    ++generation_;
    nodesOnTheWay_ = 0;
    firstProblem_.clear();
    problems_ = 0;
    fetcher_->cancelAll();
    scripts_->shutdownAll();
}

int ScriptHost::pending() const {
    return scripts_->pending() + nodesOnTheWay_;
}

std::string ScriptHost::worldUrl() const {
    return access_.worldUrl ? access_.worldUrl() : std::string();
}

float ScriptHost::currentSpeed() const {
    return access_.speed ? access_.speed() : 0.0f;
}

float ScriptHost::currentFrameRate() const {
    return access_.frameRate ? access_.frameRate() : 0.0f;
}

CreatedNodes ScriptHost::made(const LoadedDocument& doc, const ScriptOrigin& origin,
                              std::size_t textBytes) {
    CreatedNodes out;
    if (!doc.ok) {
        out.error = doc.error;
        return out;
    }
    const std::vector<SoNode*> nodes = topNodes(doc.scene.get());
    if (!scripts_->holdCreated(nodes, textBytes)) {
        out.error = kNoRoom;
        return out;
    }
    for (const std::string& w : doc.warnings) {
        warn(w);
    }
    out.ok = true;
    ScriptOrigin inside = origin;
    inside.address = doc.address.empty() ? origin.address : doc.address;
    inside.made = true;
    access_.adopt(doc.scene.get(), inside);
    scripts_->start(takeInventory(doc.scene.get()).scripts, inside);
    for (SoNode* n : nodes) {
        n->ref();
        out.nodes.push_back(n);
    }
    return out;
}

CreatedNodes ScriptHost::createNodes(const std::string& text, const ScriptOrigin& origin) {
    return made(access_.parse(text, origin), origin, text.size());
}

// The addresses a script may have fetched: relative to its document, and
// never a local file for a document from the web.
std::vector<std::string> ScriptHost::allowed(const std::vector<std::string>& urls,
                                             const ScriptOrigin& origin,
                                             std::string& refused) const {
    std::vector<std::string> out;
    for (const std::string& u : urls) {
        const std::string address = splitFragment(resolveAddress(origin.address, u)).first;
        if (!origin.mayReadLocal && !isRemote(address)) {
            refused = fillIn(kLocalFromWeb, {u});
            continue;
        }
        out.push_back(address);
    }
    return out;
}

// Tries the addresses in order until one can be fetched.
void ScriptHost::fetchFirst(std::vector<std::string> addresses, std::string lastError,
                            TextDone done) {
    if (addresses.empty()) {
        done(false, {}, {}, lastError.empty() ? kNothingToFetch : lastError);
        return;
    }
    const std::string address = addresses.front();
    addresses.erase(addresses.begin());
    fetchOnce(address, [this, address, rest = std::move(addresses), done,
                        generation = generation_](const FetchResult& r) mutable {
        if (generation != generation_) {
            return;
        }
        if (!r.ok) {
            fetchFirst(std::move(rest), r.error, std::move(done));
            return;
        }
        const std::string found = r.finalAddress.empty() ? address : r.finalAddress;
        done(true, std::string(r.data.constData(), static_cast<std::size_t>(r.data.size())),
             splitFragment(found).first, {});
    });
}

// Through the files the shown world shares: a file its scripts (or its
// EXTERNPROTOs) asked for already is not fetched again.
void ScriptHost::fetchOnce(const std::string& address,
                           std::function<void(const FetchResult&)> done) {
    const std::shared_ptr<WorldShare> world = access_.world ? access_.world() : nullptr;
    if (world) {
        world->files.fetch(*fetcher_, address, world->budget, std::move(done));
    } else {
        fetcher_->fetch(address, std::move(done));
    }
}

void ScriptHost::createNodesFromUrl(const std::vector<std::string>& urls,
                                    const ScriptOrigin& origin,
                                    std::function<void(CreatedNodes)> done) {
    std::string refused;
    std::vector<std::string> addresses = allowed(urls, origin, refused);
    // The world is busy (and a capture waits) until the nodes are in.
    ++nodesOnTheWay_;
    fetchFirst(std::move(addresses), refused,
               [this, origin, done](bool ok, const std::string& text, const std::string& address,
                                    const std::string& error) {
                   if (!ok) {
                       warn(error);
                       done(CreatedNodes{false, {}, error});
                   } else {
                       ScriptOrigin inside{address, origin.mayReadLocal && !isRemote(address)};
                       done(made(access_.parse(text, inside), inside, text.size()));
                   }
                   nodesArrived();
               });
}

void ScriptHost::nodesArrived() {
    --nodesOnTheWay_;
    if (nodesOnTheWay_ == 0 && access_.settled) {
        access_.settled();
    }
}

void ScriptHost::fetchScript(const std::vector<std::string>& urls, const ScriptOrigin& origin,
                             std::function<void(bool, std::string, std::string)> done) {
    std::string refused;
    std::vector<std::string> addresses = allowed(urls, origin, refused);
    fetchFirst(std::move(addresses), refused,
               [done](bool ok, const std::string& text, const std::string&,
                      const std::string& error) { done(ok, text, error); });
}

// After the running script has returned: leaving the world shuts it down.
void ScriptHost::replaceWorld(const std::vector<SoNode*>& nodes) {
    auto* group = new SoGroup;
    group->ref();
    for (SoNode* n : nodes) {
        group->addChild(n);
    }
    QMetaObject::invokeMethod(
        this,
        [this, group, generation = generation_] {
            if (generation == generation_ && access_.replaceWorld) {
                access_.replaceWorld(group);
            }
            group->unref();
        },
        Qt::QueuedConnection);
}

void ScriptHost::loadUrl(const std::vector<std::string>& urls, const ScriptOrigin& origin) {
    std::string refused;
    const std::vector<std::string> addresses = allowed(urls, origin, refused);
    if (addresses.empty()) {
        if (!refused.empty()) {
            warn(refused);
        }
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, address = addresses.front(), generation = generation_] {
            if (generation == generation_ && access_.load) {
                access_.load(address);
            }
        },
        Qt::QueuedConnection);
}

void ScriptHost::setDescription(const std::string& text) {
    message(text);
}

void ScriptHost::message(const std::string& text) {
    std::cerr << kPrintPrefix << text << std::endl;
    if (access_.message) {
        access_.message(text);
    }
}

std::string ScriptHost::loadNotice() const {
    if (problems_ == 0) {
        return {};
    }
    std::string notice = "; " + firstProblem_;
    if (problems_ > 1) {
        notice += fillIn(kMoreProblems, {std::to_string(problems_ - 1)});
    }
    return notice;
}

void ScriptHost::warn(const std::string& text) {
    if (problems_++ == 0) {
        firstProblem_ = text;
    }
    std::cerr << text << std::endl;
    if (access_.warning) {
        access_.warning(text);
    }
}

void ScriptHost::wakeEngine() {
    if (access_.wakeEngine) {
        access_.wakeEngine();
    }
}

}  // namespace vrml
