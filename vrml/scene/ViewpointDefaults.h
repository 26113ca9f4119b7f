#pragma once
// A Viewpoint that does not say where it stands is at 0 0 10 (the engine
// would put it at the origin).
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/nodes/SoSubNode.h>

namespace vrml {

class StandardViewpoint : public SoVRMLViewpoint {
    SO_NODE_HEADER(StandardViewpoint);

  public:
    static void initClass();
    StandardViewpoint();

    const char* getFileFormatName() const override { return "Viewpoint"; }

  protected:
    ~StandardViewpoint() override = default;
};

void installViewpointDefaults();

}  // namespace vrml
