#include "vrml/scene/SceneWatch.h"

#include <Inventor/sensors/SoNodeSensor.h>

namespace vrml {

SceneWatch::SceneWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

SceneWatch::~SceneWatch() = default;

void SceneWatch::watch(SoNode* node) {
    auto sensor = std::make_unique<SoNodeSensor>(&SceneWatch::fired, this);
    sensor->attach(node);
    sensors_.push_back(std::move(sensor));
}

void SceneWatch::settle() {
    for (const auto& sensor : sensors_) {
        sensor->unschedule();
    }
}

void SceneWatch::fired(void* self, SoSensor*) {
    static_cast<SceneWatch*>(self)->changed_();
}

}  // namespace vrml
