#pragma once
// The worlds of the root folder with their WorldInfo texts, for the search.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/PathResolver.h"

namespace worlds {

struct WorldEntry {
    std::string urlPath;   // "/plat/mp3.wrl"
    std::string title;     // the WorldInfo title, or the file name without extension
    std::string haystack;  // lower-case title, info and path, for matching
    std::filesystem::file_time_type modified;  // of the file read, to reuse the entry
    uintmax_t size = 0;
};

using WorldList = std::vector<WorldEntry>;

// The worlds of a folder, sorted by path. Files that lead outside the
// root and hidden names are left out. Entries of an earlier scan whose file
// is unchanged are taken over without reading the file again.
WorldList scanWorlds(const PathResolver& resolver, size_t maxWorlds,
                     const WorldList* earlier = nullptr);

// Up to limit worlds whose texts hold every blank-separated word of term
// (case-insensitive), those with all words in the title first.
std::vector<const WorldEntry*> findWorlds(const WorldList& worlds, std::string_view term,
                                          size_t limit);

// The scan of a root, made again when it is older than a time to live.
class WorldIndex {
  public:
    WorldIndex(const PathResolver& resolver, std::chrono::milliseconds timeToLive, size_t maxWorlds)
        : resolver_(resolver), ttl_(timeToLive), maxWorlds_(maxWorlds) {}

    std::shared_ptr<const WorldList> current();

  private:
    const PathResolver& resolver_;
    const std::chrono::milliseconds ttl_;
    const size_t maxWorlds_;
    std::mutex mutex_;
    std::shared_ptr<const WorldList> list_;
    std::chrono::steady_clock::time_point madeAt_;
};

}  // namespace worlds
