#pragma once
// How far loading one world may go: its fetches, its bytes, its size once
// expanded, its nesting, its Inlines.
#include <cstdint>

#include "vrml/fetch/FetchLimits.h"

namespace vrml {

struct LoadLimits {
    FetchLimits fetch;
    // A world over one of these limits is refused; an Inline that would take
    // it over them is skipped with a warning.
    int maxNestingDepth = 4000;              // also once USE and PROTO instances are expanded
    int maxInlineDepth = 32;                 // Inline inside Inline inside ...
    std::int64_t maxNodes = 1'000'000;       // once USE, PROTO instances and Inlines are expanded
    std::int64_t maxTriangles = 20'000'000;  // likewise
    std::int64_t maxProtoCopies = 250'000;   // nodes copied from PROTO bodies, costly to make
    int maxInlines = 100'000;                // Inline nodes that load a file
    std::int64_t maxWorldBytes = 512LL * 1024 * 1024;  // everything a world fetches, decompressed
};

}  // namespace vrml
