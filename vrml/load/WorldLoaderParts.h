#pragma once
// The parts of a WorldLoader that both of its files use: a document on its
// way in, a document that Inlines share, and an Inline being watched.
#include <Inventor/nodes/SoNode.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vrml/load/ExternLinker.h"
#include "vrml/load/WorldLoader.h"

namespace vrml {

// One document on its way in: the file, then its EXTERNPROTO files, then
// the parse.
struct WorldLoader::Job {
    std::string address;  // as asked
    std::string base;     // where it was found, after redirects: its relative URLs start here
    std::uint64_t generation = 0;
    bool resource = false;  // an Inline, not the world itself
    std::function<void(LoadedDocument, SceneResources)> done;
    std::string text;
    std::shared_ptr<TakenLists> lists;  // what the pre-pass took out of text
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
    bool announced = false;    // the host was told of its scene
    std::vector<std::pair<std::uint64_t, std::uint64_t>>
        waiting;  // Inline ids, with the load they wait for
};

// An Inline of the shown world: what it is inside, and what it shows.
struct WorldLoader::InlineWatch {
    WorldLoader* loader = nullptr;
    std::uint64_t id = 0;
    SoNode* node = nullptr;         // an Inline or a WWWInline, referenced
    Referrer from;                  // the document it is in
    std::vector<std::string> docs;  // the documents its URLs name, tried in order
    std::size_t tried = 0;          // the one loading or shown
    std::string shown;              // the document it shows, or is loading
    std::uint64_t load = 0;         // answers to older loads are dropped
    bool pending = false;           // counted among the pending resources
    bool counted = false;           // counted among the world's Inlines
    InlineUse place;                // where it stands in its document
    SoFieldSensor sensor;

    InlineWatch() = default;
    InlineWatch(const InlineWatch&) = delete;
    InlineWatch& operator=(const InlineWatch&) = delete;
    ~InlineWatch() {
        sensor.detach();
        node->unref();
    }
};

}  // namespace vrml
