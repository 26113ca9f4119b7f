#pragma once
// How much one fetch may take (bytes, waiting, redirects), and where
// answers are kept for the next visit.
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

}  // namespace vrml
