#include "server/PathResolver.h"

#include <algorithm>
#include <system_error>

namespace worlds {
namespace fs = std::filesystem;
namespace {

// Splits the path into its names; empty when any name is unsafe.
bool safeRelative(std::string_view urlPath, fs::path& out) {
    if (urlPath.empty() || urlPath.front() != '/' || urlPath.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start < urlPath.size()) {
        size_t end = urlPath.find('/', start);
        if (end == std::string_view::npos) {
            end = urlPath.size();
        }
        const std::string_view name = urlPath.substr(start, end - start);
        if (!name.empty()) {
            // Covers "." and "..", and hidden files such as .git.
            if (name.front() == '.') {
                return false;
            }
            out /= fs::path(std::string(name));
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

PathResolver::PathResolver(const fs::path& root) : root_(fs::canonical(root)) {}

bool PathResolver::contains(const fs::path& canonical) const {
    const auto [rootEnd, pathIt] =
        std::mismatch(root_.begin(), root_.end(), canonical.begin(), canonical.end());
    return rootEnd == root_.end();
}

ResolvedPath PathResolver::resolve(std::string_view urlPath) const {
    fs::path relative;
    if (!safeRelative(urlPath, relative)) {
        return {PathVerdict::Refused, {}};
    }
    std::error_code ec;
    const fs::path full = root_ / relative;
    if (!fs::exists(fs::symlink_status(full, ec))) {
        return {PathVerdict::NotFound, {}};
    }
    const fs::path canonical = fs::canonical(full, ec);
    if (ec) {
        return {PathVerdict::NotFound, {}};  // a dangling link
    }
    if (!contains(canonical)) {
        return {PathVerdict::Refused, {}};
    }
    if (!fs::is_regular_file(canonical, ec)) {
        return {PathVerdict::Refused, {}};
    }
    return {PathVerdict::File, canonical};
}

}  // namespace worlds
