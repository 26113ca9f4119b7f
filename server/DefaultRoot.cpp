#include "server/DefaultRoot.h"

#include <system_error>

namespace worlds {
namespace fs = std::filesystem;

fs::path defaultWorldsRoot(const fs::path& programFolder) {
    const fs::path candidates[] = {
        programFolder / "worlds",
        programFolder / ".." / "share" / "quorvane" / "worlds",
    };
    std::error_code ec;
    for (const fs::path& c : candidates) {
        if (fs::is_directory(c, ec)) {
            return fs::weakly_canonical(c, ec);
        }
    }
    return QV_WORLDS_SOURCE_DIR;
}

fs::path programFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace worlds
