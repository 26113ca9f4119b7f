// quorvane-bench-walk: the time one WALK step and one FLY step take to keep
// the viewer out of the geometry, on the benchmark's terrain (one face set
// of 2 M triangles) or on the file given, next to the frame time it must
// stay well under.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>

#include "browser/BenchWorlds.h"
#include "vrml/Engine.h"
#include "vrml/scene/Collider.h"

namespace {

constexpr int kSteps = 200;
// A step's tests must stay a small part of the terrain's frame (about 200 ms
// here, with a goal of 1.1x the bare engine's).
constexpr double kStepGoalMs = 5.0;
constexpr float kStride = 0.5f;

// The mean time of steps steps along the ground from start.
double millisecondsPerStep(vrml::Collider& collider, vrml::NavMode mode, vrml::Pose& at,
                           int steps) {
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        vrml::Pose to = at;
        to.position += SbVec3f(kStride, 0, kStride * 0.5f);
        at = collider.step(at, to, mode, vrml::AvatarSize{}, 50.0f);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    return took.count() / steps;
}

}  // namespace

int main(int argc, char** argv) {
    vrml::initEngine();
    QTemporaryDir folder(QDir::tempPath() + "/quorvane-walk-XXXXXX");
    const std::string path = argc > 1
                                 ? std::string(argv[1])
                                 : bench::writeTerrainWorld(folder.path().toStdString(), 1.0).path;
    SoInput in;
    if (!in.openFile(path.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    SoSeparator* scene = SoDB::readAll(&in);
    if (scene == nullptr) {
        std::fprintf(stderr, "%s did not read\n", path.c_str());
        return 1;
    }
    auto* added = new SoGroup;
    added->ref();
    bool failed = false;
    {
        vrml::Collider collider(added, scene);
        collider.sceneChanged();
        // Above the middle of the terrain: the first WALK step falls to the
        // ground (and sorts the terrain's triangles), the rest walk on it.
        vrml::Pose at;
        at.position = SbVec3f(300, 20, 300);
        const double first = millisecondsPerStep(collider, vrml::NavMode::Walk, at, 1);
        std::printf("first WALK step: %8.2f ms\n", first);
        const double walk = millisecondsPerStep(collider, vrml::NavMode::Walk, at, kSteps);
        std::printf("WALK step:       %8.3f ms\n", walk);
        const double fly = millisecondsPerStep(collider, vrml::NavMode::Fly, at, kSteps);
        std::printf("FLY step:        %8.3f ms (at eye height above the ground)\n", fly);
        std::printf("goal: a step below %.1f ms: %s\n", kStepGoalMs,
                    walk <= kStepGoalMs && fly <= kStepGoalMs ? "met" : "MISSED");
        failed = walk > kStepGoalMs || fly > kStepGoalMs;
    }
    added->unref();
    return failed ? 1 : 0;
}
