#pragma once
// How far loading one world may go: its fetches, its nesting, its Inlines.
#include "vrml/fetch/FetchLimits.h"

namespace vrml {

struct LoadLimits {
    FetchLimits fetch;
    int maxNestingDepth = 4000;  // deeper worlds are refused
    int maxInlineDepth = 32;     // Inline inside Inline inside ...
};

}  // namespace vrml
