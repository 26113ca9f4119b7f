#pragma once
// The figures of every world in one table, with the goals and whether each
// is met.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BenchWorlds.h"

namespace bench {

// One row: the browser's figure next to the bare engine's, and the largest
// ratio of the two that meets the goal.
struct Comparison {
    std::string measure;
    std::string unit;
    double goal = 1.0;
    std::optional<double> browser;
    std::optional<double> engine;
    std::string missing;          // why a figure is missing
    bool skipped = false;         // left out on purpose (no OpenGL here, or not asked for)
    std::optional<double> limit;  // set: the browser's figure has this bound of its own, no peer

    bool measured() const {
        return browser.has_value() && (limit.has_value() || (engine.has_value() && *engine > 0));
    }
    double ratio() const { return *browser / *engine; }
    bool met() const { return measured() && (limit ? *browser <= *limit : ratio() <= goal); }
};

struct WorldResult {
    BenchWorld world;
    std::vector<Comparison> rows;
    std::vector<std::string> notes;
};

struct ReportHeader {
    std::string renderer;  // or why nothing was drawn
    std::string folder;
    int repeat = 0;
    int frames = 0;
    int warmupFrames = 0;
};

void printReport(std::ostream& out, const ReportHeader& header,
                 const std::vector<WorldResult>& results);

// 0 when every measured goal is met, 1 when one is missed, 2 when a figure
// that should have been measured could not be.
int reportStatus(const std::vector<WorldResult>& results);

}  // namespace bench
