#pragma once
// The path and query of a request target, percent-decoded.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace worlds {

struct RequestTarget {
    std::string path;                                        // decoded; '+' stays '+'
    std::vector<std::pair<std::string, std::string>> query;  // decoded; '+' is a blank

    // The first value of a query parameter.
    std::optional<std::string> param(std::string_view name) const;
};

RequestTarget splitTarget(std::string_view target);

// %XX turned into its byte (a malformed escape is kept as it is); '+' into
// a blank when plusIsBlank.
std::string percentDecode(std::string_view text, bool plusIsBlank);

}  // namespace worlds
