#pragma once
// The parameters of a search request, checked.
#include <cstddef>
#include <optional>
#include <string>

namespace worlds {

inline constexpr size_t kDefaultStopLimit = 40;
inline constexpr size_t kMaxStopLimit = 1000;
inline constexpr size_t kMaxTermBytes = 256;

struct SearchQuery {
    std::string term;  // decoded
    size_t stopLimit = kDefaultStopLimit;
};

struct SearchParams {
    std::optional<std::string> action;
    std::optional<std::string> stopLimit;
    std::optional<std::string> term;
};

// The query, or the short text of why it is a bad request.
struct SearchCheck {
    std::optional<SearchQuery> query;
    std::string error;
};

SearchCheck checkSearch(const SearchParams& params);

}  // namespace worlds
