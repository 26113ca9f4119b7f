#pragma once
// Limits and choices of the browser that a host may change.
#include <cstdint>
#include <string>

namespace vrml {

struct FetchLimits {
    std::int64_t maxBytes = 256LL * 1024 * 1024;  // one fetched resource, after decompression
    int connectTimeoutMs = 10000;                 // no answer from the server at all
    int stallTimeoutMs = 20000;                   // no byte received for this long
    int totalTimeoutMs = 120000;                  // one resource, start to end
    int maxRedirects = 8;
    // Answers over http(s) are kept in this folder for the next visit, as
    // their cache headers allow, up to cacheMaxBytes in all; empty: not kept.
    std::string cacheFolder;
    std::int64_t cacheMaxBytes = 100LL * 1024 * 1024;
};

struct BrowserSettings {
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
    int transitionMs = 800;                            // animated move between viewpoints
    int tourPauseMs = 3000;                            // the tour rests this long at each viewpoint
};

}  // namespace vrml
