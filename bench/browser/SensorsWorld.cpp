#include <cmath>

#include "BenchWorlds.h"
#include "TextSink.h"

namespace bench {
namespace {

constexpr const char* kSensorsFile = "sensors.wrl";
constexpr double kFullSensors = 1000.0;
constexpr double kSpacing = 3.0;

// A box and a sensor around it, under two Transforms; the Background each
// sensor binds is one for all.
void writeSensor(TextSink& out, int index, int rowLength) {
    const double x = (index % rowLength - rowLength / 2) * kSpacing;
    const double z = -(index / rowLength - rowLength / 2) * kSpacing;
    out.text("Transform { translation ").fixed(x, 1).text(" 0 ").fixed(z, 1);
    out.text(" children Transform { rotation 0 1 0 ").fixed(index * 0.1, 2);
    out.text(" children [\n  Shape { appearance Appearance { material Material {} }");
    out.text(" geometry Box {} }\n  DEF S").integer(index);
    out.text(" VisibilitySensor { size 2 2 2 } ] } }\nROUTE S").integer(index);
    out.text(".isActive TO Seen.set_bind\n");
}

}  // namespace

BenchWorld writeSensorsWorld(const std::string& folder, double scale) {
    const int count = std::max(1, static_cast<int>(std::lround(kFullSensors * scale)));
    BenchWorld world;
    world.name = "sensors";
    world.path = folder + "/" + kSensorsFile;
    TextSink out(world.path);
    out.text("#VRML V2.0 utf8\nWorldInfo { title \"Benchmark sensors\" }\n");
    out.text("Background { skyColor 0 0 0 } DEF Seen Background { skyColor 0 0 0.3 }\n");
    const int rowLength = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        writeSensor(out, i, rowLength);
    }
    world.bytes = out.close();
    world.description = std::to_string(count) + " Transform+Box+VisibilitySensor";
    return world;
}

}  // namespace bench
