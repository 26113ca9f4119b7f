#pragma once
// How the browser runs the scripts of worlds.
#include <cstddef>

namespace vrml {

struct ScriptSettings {
    bool enabled = true;
    std::size_t memoryBytes = 256u * 1024 * 1024;  // all scripts of a world together
    double cpuSecondsPerCall = 1.0;  // one call into a script, then it is switched off
};

}  // namespace vrml
