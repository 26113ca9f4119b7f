#pragma once
// Where the bundled world library is.
#include <filesystem>
#include <string>

namespace worlds {

// The worlds folder beside the program, in an installed layout
// (bin/../share/quorvane/worlds) or, failing both, in the source tree.
std::filesystem::path defaultWorldsRoot(const std::filesystem::path& programFolder);

// The folder of the running program.
std::filesystem::path programFolder();

}  // namespace worlds
