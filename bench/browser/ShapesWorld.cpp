#include <cmath>
#include <random>

#include "BenchWorlds.h"
#include "TextSink.h"

namespace bench {
namespace {

constexpr const char* kShapesFile = "shapes.wrl";
constexpr double kFullShapes = 20000.0;
constexpr int kPatchSide = 7;     // vertices along each side of a shape's patch
constexpr double kSpacing = 1.6;  // between the corners of neighbouring patches
constexpr int kNamedEvery = 4;    // every fourth Transform has a DEF name

void writePatchPoints(TextSink& out, std::mt19937& random) {
    std::uniform_real_distribution<double> bump(0.0, 0.4);
    const double step = 1.0 / (kPatchSide - 1);
    for (int z = 0; z < kPatchSide; ++z) {
        for (int x = 0; x < kPatchSide; ++x) {
            out.fixed(x * step, 2).text(" ").fixed(bump(random), 2).text(" ").fixed(z * step, 2);
            out.text(x + 1 < kPatchSide ? ", " : ",\n");
        }
    }
}

void writePatchQuads(TextSink& out) {
    for (int z = 0; z + 1 < kPatchSide; ++z) {
        for (int x = 0; x + 1 < kPatchSide; ++x) {
            const int a = z * kPatchSide + x;
            out.integer(a).text(" ").integer(a + kPatchSide).text(" ");
            out.integer(a + kPatchSide + 1).text(" ").integer(a + 1).text(" -1 ");
        }
        out.text("\n");
    }
}

void writeShape(TextSink& out, int index, int rowLength, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (index % kNamedEvery == 0) {
        out.text("DEF Part").integer(index).text(" ");
    }
    out.text("Transform {\n  translation ").fixed((index % rowLength) * kSpacing, 1);
    out.text(" ").fixed(unit(random) * 2.0, 2).text(" ").fixed((index / rowLength) * kSpacing, 1);
    out.text("\n  rotation 0 1 0 ").fixed(unit(random) * 6.28, 3);
    out.text("\n  children Shape {\n    appearance Appearance { material Material { diffuseColor ");
    out.fixed(unit(random), 2).text(" ").fixed(unit(random), 2).text(" ").fixed(unit(random), 2);
    out.text(" } }\n    geometry IndexedFaceSet {\n      coord Coordinate { point [\n");
    writePatchPoints(out, random);
    out.text("      ] }\n      coordIndex [\n");
    writePatchQuads(out);
    out.text("      ]\n    }\n  }\n}\n");
}

}  // namespace

BenchWorld writeShapesWorld(const std::string& folder, double scale) {
    const int count = std::max(1, static_cast<int>(std::lround(kFullShapes * scale)));
    BenchWorld world;
    world.name = "shapes";
    world.path = folder + "/" + kShapesFile;
    TextSink out(world.path);
    out.text("#VRML V2.0 utf8\nWorldInfo { title \"Benchmark shapes\" }\n");
    // A square field of patches.
    const int rowLength = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::mt19937 random(11);
    for (int i = 0; i < count; ++i) {
        writeShape(out, i, rowLength, random);
    }
    world.bytes = out.close();
    const int quads = (kPatchSide - 1) * (kPatchSide - 1);
    world.description = std::to_string(count) + " Transform+Shape, " +
                        std::to_string(static_cast<std::int64_t>(count) * quads * 2) + " triangles";
    return world;
}

}  // namespace bench
