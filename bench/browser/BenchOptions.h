#pragma once
// The command line of the benchmark program.
#include <optional>
#include <string>
#include <vector>

#include "Probe.h"

namespace bench {

struct BenchOptions {
    std::vector<std::string> worlds;  // given files; none: generate the two worlds
    std::string folder;               // where generated worlds go; empty: a temporary folder
    double scale = 1.0;
    int repeat = 3;  // load measurements per world and kind, each in a fresh process
    bool frames = true;
    bool waitOnly = false;  // only the window's longest wait while each world loads
    bool keep = false;      // keep the generated worlds
    bool help = false;
    std::optional<ProbeRequest> probe;  // set: this process is a child making one measurement
    ProbeRequest defaults;              // frame counts and time limit for every probe
};

extern const char* const kUsage;

// Returns nullopt and sets error when the command line is wrong.
std::optional<BenchOptions> parseOptions(int argc, char** argv, std::string* error);

}  // namespace bench
