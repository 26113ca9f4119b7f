#include "corpus/CorpusCase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "vrml/Browser.h"

namespace qvtest {
namespace {

constexpr const char* kManifest = "MANIFEST.tsv";
constexpr const char* kImageHeader = "(image/";
constexpr const char* kTimedOut = "neither loaded nor failed in time";
constexpr int kHeaderColumn = 6;

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, '\t')) {
        cells.push_back(cell);
    }
    return cells;
}

std::string nameFor(const std::string& path, std::set<std::string>& used) {
    std::string name;
    for (char c : path) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    std::string unique = name;
    for (int n = 2; !used.insert(unique).second; ++n) {
        unique = name + "_" + std::to_string(n);
    }
    return unique;
}

}  // namespace

std::string corpusFolder() {
    namespace fs = std::filesystem;
    const char* env = std::getenv("QUORVANE_CORPUS");
    const fs::path folder =
        env != nullptr ? fs::path(env) : fs::path(sourcePath("../shared/corpus"));
    return fs::exists(folder / kManifest) ? folder.string() : std::string();
}

std::vector<CorpusFile> corpusSceneFiles() {
    std::vector<CorpusFile> files;
    const std::string folder = corpusFolder();
    if (folder.empty()) {
        return files;
    }
    std::ifstream manifest(folder + "/" + kManifest);
    std::string line;
    std::getline(manifest, line);  // column names
    std::set<std::string> used;
    while (std::getline(manifest, line)) {
        const std::vector<std::string> cells = splitTabs(line);
        if (cells.size() <= kHeaderColumn || cells[kHeaderColumn].starts_with(kImageHeader)) {
            continue;
        }
        files.push_back({cells[0], nameFor(cells[0], used)});
    }
    return files;
}

CorpusOutcome runCorpusCase(const std::string& fullPath, int timeoutMs) {
    CorpusOutcome out;
    vrml::Browser browser;
    bool done = false;
    browser.setEventCallback([&](const vrml::BrowserEvent& e) {
        switch (e.kind) {
            case vrml::BrowserEvent::Kind::Loaded:
                out.scene = true;
                done = true;
                break;
            case vrml::BrowserEvent::Kind::Failed:
                out.reason = e.text;
                done = true;
                break;
            case vrml::BrowserEvent::Kind::Warning:
                ++out.warnings;
                break;
            default:
                break;
        }
    });
    browser.load(fullPath);
    out.timedOut = !waitUntil([&] { return done; }, timeoutMs);
    if (out.timedOut) {
        out.reason = kTimedOut;
        return out;
    }
    const vrml::BoxRecord box = browser.boundingBox();
    out.nonEmpty = out.scene && box != vrml::BoxRecord{0, 0, 0, 0, 0, 0};
    return out;
}

}  // namespace qvtest
