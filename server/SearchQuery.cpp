#include "server/SearchQuery.h"

#include <charconv>

namespace worlds {
namespace {

constexpr const char* kBadAction = "Bad request: action must be vrml\n";
constexpr const char* kBadStopLimit =
    "Bad request: stoplimit must be a whole number from 1 to 1000\n";
constexpr const char* kTermTooLong = "Bad request: the search term is longer than 256 bytes\n";

std::optional<size_t> parseStopLimit(const std::string& text) {
    size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > kMaxStopLimit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

SearchCheck checkSearch(const SearchParams& params) {
    if (!params.action || *params.action != "vrml") {
        return {std::nullopt, kBadAction};
    }
    SearchQuery query;
    if (params.stopLimit) {
        const std::optional<size_t> limit = parseStopLimit(*params.stopLimit);
        if (!limit) {
            return {std::nullopt, kBadStopLimit};
        }
        query.stopLimit = *limit;
    }
    query.term = params.term.value_or(std::string());
    if (query.term.size() > kMaxTermBytes) {
        return {std::nullopt, kTermTooLong};
    }
    return {query, {}};
}

}  // namespace worlds
