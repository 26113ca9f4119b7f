#pragma once
// Limits and choices of the browser that a host may change.
#include "vrml/load/LoadLimits.h"

#include "vrml/script/ScriptSettings.h"

namespace vrml {

struct BrowserSettings : LoadLimits {
    int transitionMs = 800;  // animated move between viewpoints
    int tourPauseMs = 3000;  // the tour rests this long at each viewpoint
    ScriptSettings scripts;
};

}  // namespace vrml
