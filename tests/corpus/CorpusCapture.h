#pragma once
// Each corpus world drawn by the program's batch capture, one process a world.
#include <string>
#include <vector>

namespace qvtest {

struct CaptureOutcome {
    std::string path;  // as the manifest lists it
    int exitCode = -1;
    bool crashed = false;   // ended by a signal
    bool timedOut = false;  // killed after the time limit
    bool drawn = false;     // a picture that is not one flat colour
    std::string reason;     // what the program wrote to standard error
};

// Runs `program --capture-to <png> --size 400x300 <world>` for every file,
// `jobs` processes at a time, each killed after timeoutMs.
std::vector<CaptureOutcome> captureCorpus(const std::string& program,
                                          const std::vector<std::string>& paths, int jobs,
                                          int timeoutMs);

// Whether the image file holds more than one colour.
bool notOneFlatColour(const std::string& pngPath);

}  // namespace qvtest
