#include "vrml/TimeSensors.h"

#include <Inventor/SbTime.h>
#include <Inventor/VRMLnodes/SoVRMLTimeSensor.h>

#include <vector>

#include "vrml/SceneSearch.h"

namespace vrml {
namespace {

std::vector<SoVRMLTimeSensor*> timeSensorsOf(SoNode* scene) {
    std::vector<SoVRMLTimeSensor*> out;
    SceneSearch search({SoVRMLTimeSensor::getClassTypeId()});
    search.run(scene, [&](std::size_t, SoNode* node, const ScenePlace&) {
        out.push_back(static_cast<SoVRMLTimeSensor*>(node));
    });
    return out;
}

}  // namespace

int countTimeSensors(SoNode* scene) {
    return static_cast<int>(timeSensorsOf(scene).size());
}

int startTimeSensors(SoNode* scene) {
    const std::vector<SoVRMLTimeSensor*> sensors = timeSensorsOf(scene);
    const double now = SbTime::getTimeOfDay().getValue();
    for (SoVRMLTimeSensor* t : sensors) {
        if (t->enabled.getValue() &&
            (t->loop.getValue() || t->startTime.getValue().getValue() > now)) {
            // Off and on again: it starts now, and its routes see it start.
            t->enabled.setValue(FALSE);
            t->enabled.setValue(TRUE);
        }
    }
    return static_cast<int>(sensors.size());
}

}  // namespace vrml
