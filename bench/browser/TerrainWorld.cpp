#include <cmath>
#include <random>

#include "BenchWorlds.h"
#include "TextSink.h"

namespace bench {
namespace {

constexpr const char* kTerrainFile = "terrain.wrl";
constexpr double kFullVertices = 1000000.0;
constexpr int kValuesPerLine = 8;

double heightAt(int x, int z, std::mt19937& noise) {
    std::uniform_real_distribution<double> jitter(-0.15, 0.15);
    return 9.0 * std::sin(x * 0.013 + 0.4) * std::cos(z * 0.011 + 1.3) +
           3.0 * std::sin(x * 0.05 + z * 0.07) + jitter(noise);
}

void writePoints(TextSink& out, int side) {
    std::mt19937 noise(97);
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            out.integer(x).text(" ").fixed(heightAt(x, z, noise), 2).text(" ").integer(z);
            out.text((x + 1) % kValuesPerLine == 0 ? ",\n" : ", ");
        }
    }
}

// Quads wound so that their fronts face up (+y).
void writeQuads(TextSink& out, int side) {
    int n = 0;
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const std::int64_t a = static_cast<std::int64_t>(z) * side + x;
            out.integer(a).text(" ").integer(a + side).text(" ").integer(a + side + 1);
            out.text(" ").integer(a + 1).text(++n % kValuesPerLine == 0 ? " -1\n" : " -1 ");
        }
    }
}

}  // namespace

BenchWorld writeTerrainWorld(const std::string& folder, double scale) {
    const int side = std::max(2, static_cast<int>(std::lround(std::sqrt(kFullVertices * scale))));
    BenchWorld world;
    world.name = "terrain";
    world.path = folder + "/" + kTerrainFile;
    TextSink out(world.path);
    out.text("#VRML V2.0 utf8\nWorldInfo { title \"Benchmark terrain\" }\n");
    out.text("NavigationInfo { type [ \"EXAMINE\", \"ANY\" ] }\n");
    // Above the near edge, looking down at the middle: the whole terrain in view.
    out.text("Viewpoint { description \"Overview\" position ")
        .integer(side / 2)
        .text(" ")
        .integer(side * 2 / 5)
        .text(" ")
        .integer(side / 2 + side * 4 / 5)
        .text(" orientation 1 0 0 -0.4636 }\n");
    out.text(
        "Shape {\n  appearance Appearance { material Material { diffuseColor 0.45 0.6 0.3 } }\n");
    out.text("  geometry IndexedFaceSet {\n    creaseAngle 1.2\n    coord Coordinate { point [\n");
    writePoints(out, side);
    out.text("    ] }\n    coordIndex [\n");
    writeQuads(out, side);
    out.text("    ]\n  }\n}\n");
    world.bytes = out.close();
    const std::int64_t vertices = static_cast<std::int64_t>(side) * side;
    const std::int64_t quads = static_cast<std::int64_t>(side - 1) * (side - 1);
    world.description = "one IndexedFaceSet, " + std::to_string(vertices) + " vertices, " +
                        std::to_string(quads * 2) + " triangles";
    return world;
}

}  // namespace bench
