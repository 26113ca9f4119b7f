#pragma once
// Maps a decoded URL path to a file under the root folder, refusing every
// path that could reach outside it.
#include <filesystem>
#include <string>
#include <string_view>

namespace worlds {

enum class PathVerdict {
    File,      // a regular file inside the root
    NotFound,  // nothing there
    Refused,   // outside the root, a hidden name, a folder, or malformed
};

struct ResolvedPath {
    PathVerdict verdict = PathVerdict::NotFound;
    std::filesystem::path file;  // canonical, only for File
};

class PathResolver {
  public:
    // root must exist; it is made canonical once.
    explicit PathResolver(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }
    ResolvedPath resolve(std::string_view urlPath) const;
    // True when a canonical path lies inside the root.
    bool contains(const std::filesystem::path& canonical) const;

  private:
    std::filesystem::path root_;
};

}  // namespace worlds
