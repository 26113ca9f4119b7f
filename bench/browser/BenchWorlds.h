#pragma once
// The large worlds the benchmark loads and draws, written into a folder.
// Scale 1 gives the full sizes; a smaller scale gives smaller worlds of the
// same kind (for profiling).
#include <cstdint>
#include <string>

namespace bench {

struct BenchWorld {
    std::string name;         // short label for the table
    std::string path;         // the file
    std::string description;  // what is in it
    std::int64_t bytes = 0;
};

// One IndexedFaceSet: a height field of about 1,000,000 vertices in quads.
BenchWorld writeTerrainWorld(const std::string& folder, double scale);

// About 20,000 Transform nodes, each holding one Shape with its own
// Material and a small IndexedFaceSet.
BenchWorld writeShapesWorld(const std::string& folder, double scale);

// A world given by the user, described by its size only.
BenchWorld existingWorld(const std::string& path);

}  // namespace bench
