#pragma once
// How much one fetch may take: bytes, waiting and redirects.
#include <cstdint>

namespace vrml {

struct FetchLimits {
    std::int64_t maxBytes = 256LL * 1024 * 1024;  // one fetched resource, after decompression
    int connectTimeoutMs = 10000;                 // no answer from the server at all
    int stallTimeoutMs = 20000;                   // no byte received for this long
    int totalTimeoutMs = 120000;                  // one resource, start to end
    int maxRedirects = 8;
};

}  // namespace vrml
