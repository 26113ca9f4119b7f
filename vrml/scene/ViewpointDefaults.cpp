#include "vrml/scene/ViewpointDefaults.h"

#include "vrml/load/Replacements.h"

namespace vrml {

SO_NODE_SOURCE(StandardViewpoint);

void StandardViewpoint::initClass() {
    SO_NODE_INIT_CLASS(StandardViewpoint, SoVRMLViewpoint, "VRMLViewpoint");
}

StandardViewpoint::StandardViewpoint() {
    SO_NODE_CONSTRUCTOR(StandardViewpoint);
    isBuiltIn = TRUE;
    // Still the default: a saved world leaves it out, and others read 0 0 10 too.
    position.setValue(0.0f, 0.0f, 10.0f);
    position.setDefault(TRUE);
}

void installViewpointDefaults() {
    installReplacement<StandardViewpoint, SoVRMLViewpoint>();
}

}  // namespace vrml
