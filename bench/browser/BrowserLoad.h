#pragma once
// Loading a world through the browser and waiting for the outcome.
#include <string>

namespace vrml {
class Browser;
}

namespace bench {

struct LoadOutcome {
    bool loaded = false;
    std::string text;  // the browser's summary, or why it failed
};

// Runs the event loop until the browser reports Loaded or Failed, or the
// time is up.
LoadOutcome loadAndWait(vrml::Browser& browser, const std::string& path, int timeLimitSec);

}  // namespace bench
