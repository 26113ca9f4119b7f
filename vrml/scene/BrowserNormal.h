#pragma once
// A Normal node the browser makes for drawing a shape that gives none (see
// render/PointNormalFaceSet.h). It is no part of the world: the walks of the
// scene and the writer leave it out.
#include <Inventor/VRMLnodes/SoVRMLNormal.h>
#include <Inventor/nodes/SoSubNode.h>

class SoField;

namespace vrml {

class BrowserNormal : public SoVRMLNormal {
    SO_NODE_HEADER(BrowserNormal);

  public:
    static void initClass();
    BrowserNormal();

  protected:
    ~BrowserNormal() override = default;
};

// Whether field holds a node the browser made (a BrowserNormal).
bool holdsBrowserNode(const SoField* field);

}  // namespace vrml
