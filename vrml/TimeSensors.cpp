#include "vrml/TimeSensors.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLTimeSensor.h>
#include <Inventor/actions/SoSearchAction.h>

namespace vrml {

void startTimeSensors(SoNode* scene) {
    if (scene == nullptr) {
        return;
    }
    SoSearchAction search;
    search.setType(SoVRMLTimeSensor::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    const SoPathList& paths = search.getPaths();
    const double now = SbTime::getTimeOfDay().getValue();
    for (int i = 0; i < paths.getLength(); ++i) {
        auto* t = static_cast<SoVRMLTimeSensor*>(paths[i]->getTail());
        if (t->enabled.getValue() && (t->loop.getValue() || t->startTime.getValue().getValue() > now)) {
            // Off and on again: it starts now, and its routes see it start.
            t->enabled.setValue(FALSE);
            t->enabled.setValue(TRUE);
        }
    }
}

}  // namespace vrml
