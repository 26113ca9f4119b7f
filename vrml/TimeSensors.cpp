#include "vrml/TimeSensors.h"

#include <Inventor/SbTime.h>
#include <Inventor/VRMLnodes/SoVRMLTimeSensor.h>

#include "vrml/SceneWalk.h"

namespace vrml {

int countTimeSensors(SoNode* scene) {
    return static_cast<int>(nodesOfType(scene, SoVRMLTimeSensor::getClassTypeId()).size());
}

int startTimeSensors(SoNode* scene) {
    const std::vector<SoNode*> sensors = nodesOfType(scene, SoVRMLTimeSensor::getClassTypeId());
    const double now = SbTime::getTimeOfDay().getValue();
    for (SoNode* n : sensors) {
        auto* t = static_cast<SoVRMLTimeSensor*>(n);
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
