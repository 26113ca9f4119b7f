#include "server/ByteRange.h"

#include <charconv>
#include <optional>

namespace worlds {
namespace {

constexpr std::string_view kUnit = "bytes=";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<uint64_t> number(std::string_view s) {
    uint64_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

// "first-last", "first-" or "-suffix" against the size.
ByteRange oneRange(std::string_view spec, uint64_t size) {
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos) {
        return {};
    }
    const std::string_view a = spec.substr(0, dash);
    const std::string_view b = spec.substr(dash + 1);
    if (a.empty()) {
        const auto suffix = number(b);
        if (!suffix) {
            return {};
        }
        if (*suffix == 0 || size == 0) {
            return {ByteRange::Unsatisfiable};
        }
        const uint64_t n = std::min(*suffix, size);
        return {ByteRange::Part, size - n, n};
    }
    const auto first = number(a);
    const auto last = b.empty() ? std::optional<uint64_t>(UINT64_MAX) : number(b);
    if (!first || !last || *last < *first) {
        return {};
    }
    if (*first >= size) {
        return {ByteRange::Unsatisfiable};
    }
    return {ByteRange::Part, *first, std::min(*last, size - 1) - *first + 1};
}

}  // namespace

ByteRange byteRangeOf(std::string_view header, uint64_t size) {
    header = trimmed(header);
    if (header.substr(0, kUnit.size()) != kUnit) {
        return {};
    }
    const std::string_view spec = trimmed(header.substr(kUnit.size()));
    if (spec.find(',') != std::string_view::npos) {
        return {};
    }
    return oneRange(spec, size);
}

}  // namespace worlds
