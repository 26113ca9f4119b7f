#pragma once
// Runs a probe in a fresh child process (this same program) within a time limit.
#include <string>
#include <vector>

#include "Probe.h"

namespace bench {

struct ProbeRun {
    bool ok = false;
    bool noOpenGL = false;
    ProbeAnswer answer;
    std::string error;  // when !ok, in plain words
};

ProbeRun runInChild(const ProbeRequest& request);

// The command-line arguments that start the probe in a child.
std::vector<std::string> probeArguments(const ProbeRequest& request);

}  // namespace bench
