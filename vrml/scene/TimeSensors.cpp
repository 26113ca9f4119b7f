#include "vrml/scene/TimeSensors.h"

#include <Inventor/SbTime.h>
#include <Inventor/VRMLnodes/SoVRMLTimeSensor.h>

#include <vector>

namespace vrml {
void startTimeSensors(const std::vector<SoNode*>& sensors) {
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
}

}  // namespace vrml
