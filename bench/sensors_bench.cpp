// quorvane-bench-sensors: the time VisibilitySensors take to look at the
// camera's view before a frame, in a world of many, with the camera still
// and with the camera turning (sensors entering and leaving each look).
#include <Inventor/SbRotation.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vrml/Engine.h"
#include "vrml/scene/VisibilitySensors.h"

namespace {

constexpr int kLooks = 2000;
constexpr double kSpacing = 3.0;

// count boxes, each under two Transforms with a sensor around it.
std::string sensorsWorld(int count) {
    const int row = static_cast<int>(std::ceil(std::sqrt(count)));
    std::string text = "#VRML V2.0 utf8\n";
    for (int i = 0; i < count; ++i) {
        const double x = (i % row - row / 2) * kSpacing;
        const double z = -(i / row - row / 2) * kSpacing;
        text += "Transform { translation " + std::to_string(x) + " 0 " + std::to_string(z) +
                " children Transform { rotation 0 1 0 " + std::to_string(i * 0.1) +
                " children [ Shape { geometry Box {} } VisibilitySensor { size 2 2 2 } ] } }\n";
    }
    return text;
}

vrml::ViewFrustum viewTurnedBy(float angle) {
    SbMatrix eye;
    eye.setTransform(SbVec3f(0, 1, 0), SbRotation(SbVec3f(0, 1, 0), angle), SbVec3f(1, 1, 1));
    return vrml::ViewFrustum(eye.inverse(), 0.785398f, 4.0f / 3.0f, 0.125f, 0.0f);
}

double microsecondsPerLook(vrml::VisibilitySensors& sensors, bool turning) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLooks; ++i) {
        sensors.look(viewTurnedBy(turning ? i * 0.05f : 0.0f), SbTime(static_cast<double>(i)));
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / kLooks;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    vrml::initEngine();
    const std::string text = sensorsWorld(count);
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* scene = SoDB::readAll(&in);
    if (scene == nullptr) {
        std::fprintf(stderr, "the generated world did not read\n");
        return 1;
    }
    scene->ref();
    vrml::VisibilitySensors sensors;
    sensors.find(scene, nullptr, SbTime(0.0));
    std::printf("%zu VisibilitySensors\n", sensors.size());
    std::printf("look, camera still:   %8.1f us\n", microsecondsPerLook(sensors, false));
    std::printf("look, camera turning: %8.1f us\n", microsecondsPerLook(sensors, true));
    sensors.clear();
    scene->unref();
    return 0;
}
