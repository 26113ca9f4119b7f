#include "server/DefaultRoot.h"

#include <cstdlib>
#include <sstream>
#include <system_error>
#include <vector>

namespace worlds {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDataDirsVariable = "XDG_DATA_DIRS";
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

std::vector<fs::path> dataDirs() {
    const char* value = std::getenv(kDataDirsVariable);
    std::istringstream list(value != nullptr && *value != '\0' ? value : kDefaultDataDirs);
    std::vector<fs::path> dirs;
    std::string dir;
    while (std::getline(list, dir, ':')) {
        if (!dir.empty()) {
            dirs.emplace_back(dir);
        }
    }
    return dirs;
}

}  // namespace

fs::path defaultWorldsRoot(const fs::path& programFolder) {
    const fs::path share = programFolder / ".." / "share" / "quorvane" / "worlds";
    std::vector<fs::path> candidates{programFolder / "worlds", share};
    for (const fs::path& dir : dataDirs()) {
        candidates.push_back(dir / "quorvane" / "worlds");
    }
    std::error_code ec;
    for (const fs::path& c : candidates) {
        if (fs::is_directory(c, ec)) {
            return fs::weakly_canonical(c, ec);
        }
    }
    return share.lexically_normal();
}

fs::path programFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace worlds
