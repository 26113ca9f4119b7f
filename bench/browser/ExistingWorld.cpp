#include <filesystem>
#include <stdexcept>

#include "BenchWorlds.h"

namespace bench {

BenchWorld existingWorld(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw std::runtime_error("cannot read " + path + ": " + error.message());
    }
    BenchWorld world;
    world.path = std::filesystem::absolute(path).string();
    world.name = std::filesystem::path(path).stem().string();
    world.description = "given file";
    world.bytes = static_cast<std::int64_t>(size);
    return world;
}

}  // namespace bench
