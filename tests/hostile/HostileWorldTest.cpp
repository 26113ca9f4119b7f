// Worlds written to break the browser, and inputs the fuzzer found: one test
// (so one process) each. Every one loads or fails with a reason, and the
// engine's actions on it afterwards come back: the bounding box, picking
// under a moving pointer, a walk over every triangle, line and point (what
// drawing reads), and saving. Comment lines after a file's header say what
// else it must do:
//   # expect refused: TEXT   the load fails, its reason holding TEXT
//   # expect warning: TEXT   some warning holds TEXT
//   # expect drawn           the world's bounding box is not empty
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/EngineWalk.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "vrml/Browser.h"

namespace {

constexpr const char* kWorlds = "tests/hostile/worlds";
constexpr const char* kExpect = "# expect ";
constexpr int kLoadTimeoutMs = 20000;

struct HostileFile {
    std::string path;
    std::string name;
};

void PrintTo(const HostileFile& f, std::ostream* os) {
    *os << f.path;
}

std::vector<HostileFile> hostileFiles() {
    namespace fs = std::filesystem;
    std::vector<HostileFile> files;
    for (const auto& entry : fs::directory_iterator(qvtest::sourcePath(kWorlds))) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".wrl" && ext != ".wrz" && ext != ".gz") {
            continue;
        }
        std::string name;
        for (char c : entry.path().stem().string()) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        files.push_back({entry.path().string(), name});
    }
    std::sort(files.begin(), files.end(),
              [](const HostileFile& a, const HostileFile& b) { return a.path < b.path; });
    return files;
}

struct Expectations {
    std::string refused;
    std::vector<std::string> warnings;
    bool drawn = false;
};

Expectations expectationsOf(const std::string& bytes) {
    Expectations e;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(kExpect, 0) != 0) {
            continue;
        }
        const std::string what = line.substr(std::string(kExpect).size());
        if (what.rfind("refused: ", 0) == 0) {
            e.refused = what.substr(9);
        } else if (what.rfind("warning: ", 0) == 0) {
            e.warnings.push_back(what.substr(9));
        } else if (what == "drawn") {
            e.drawn = true;
        }
    }
    return e;
}

class HostileWorld : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileWorld, LoadsOrIsRefusedAndSurvivesTheEngine) {
    const HostileFile& file = GetParam();
    const Expectations expect = expectationsOf(qvtest::readFile(file.path));
    vrml::Browser browser;
    std::vector<std::string> warnings;
    std::string failure;
    bool loaded = false;
    browser.setEventCallback([&](const vrml::BrowserEvent& e) {
        if (e.kind == vrml::BrowserEvent::Kind::Warning) {
            warnings.push_back(e.text);
        } else if (e.kind == vrml::BrowserEvent::Kind::Failed) {
            failure = e.text.empty() ? "(no reason)" : e.text;
        } else if (e.kind == vrml::BrowserEvent::Kind::Loaded) {
            loaded = true;
        }
    });
    browser.load(file.path);
    ASSERT_TRUE(qvtest::waitUntil([&] { return loaded || !failure.empty(); }, kLoadTimeoutMs));
    if (!expect.refused.empty()) {
        EXPECT_NE(failure.find(expect.refused), std::string::npos) << failure;
    }
    for (const std::string& w : expect.warnings) {
        EXPECT_TRUE(
            std::any_of(warnings.begin(), warnings.end(),
                        [&](const std::string& got) { return got.find(w) != std::string::npos; }))
            << "no warning holds: " << w;
    }
    if (expect.drawn) {
        EXPECT_NE(browser.boundingBox(), (vrml::BoxRecord{0, 0, 0, 0, 0, 0}));
    }
    browser.setViewportSize(160, 120);
    for (int y = 0; y < 120; y += 20) {
        for (int x = 0; x < 160; x += 20) {
            browser.mouseMove(QPoint(x, y), Qt::NoButton, Qt::NoModifier);
        }
    }
    qvtest::walkPrimitives(browser.renderRoot());
    qvtest::TempDir dir;
    std::string error;
    const bool saved = browser.save(dir.file("saved.wrl"), &error);
    EXPECT_TRUE(saved || !error.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HostileWorld, ::testing::ValuesIn(hostileFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
