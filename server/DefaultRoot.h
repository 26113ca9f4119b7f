#pragma once
// Where the bundled world library is.
#include <filesystem>
#include <string>

namespace worlds {

// The worlds folder beside the program, else of its share folder
// (bin/../share/quorvane/worlds: installed, or staged in the build tree),
// else of quorvane under the first XDG data folder (XDG_DATA_DIRS, by
// default /usr/local/share:/usr/share) that holds one. When none exists,
// the share folder's path.
std::filesystem::path defaultWorldsRoot(const std::filesystem::path& programFolder);

// The folder of the running program.
std::filesystem::path programFolder();

}  // namespace worlds
