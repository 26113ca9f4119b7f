#pragma once
// VisibilitySensors report their box coming into the camera's view and
// leaving it (isActive, enterTime, exitTime). A sensor used in several
// places is in view while any of its boxes is. The browser looks before
// each frame is drawn; drawing itself tells them nothing.
#include <Inventor/SbTime.h>
#include <Inventor/VRMLnodes/SoVRMLVisibilitySensor.h>
#include <Inventor/nodes/SoSubNode.h>

#include <vector>

#include "vrml/scene/ViewFrustum.h"

class SoPath;

namespace vrml {

class VisibilitySensors {
  public:
    VisibilitySensors() = default;
    ~VisibilitySensors();
    VisibilitySensors(const VisibilitySensors&) = delete;
    VisibilitySensors& operator=(const VisibilitySensors&) = delete;

    // The sensors under root now, at every place, leaving out those under
    // skip. One that was in view and is no longer there leaves it at now.
    void find(SoNode* root, SoNode* skip, SbTime now);
    void clear();  // none, and nothing sent
    // Each sensor sends what changed of its being seen, stamped now; true
    // when one did.
    bool look(const ViewFrustum& view, SbTime now);
    std::size_t size() const { return sensors_.size(); }

  private:
    struct Sensor {
        SoVRMLVisibilitySensor* node;  // referenced
        std::vector<SoPath*> places;   // referenced
    };

    std::vector<Sensor> sensors_;
};

// The engine's VisibilitySensor, which would judge itself while it is drawn.
class FrustumVisibilitySensor : public SoVRMLVisibilitySensor {
    SO_NODE_HEADER(FrustumVisibilitySensor);

  public:
    static void initClass();
    FrustumVisibilitySensor();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "VisibilitySensor"; }

  protected:
    ~FrustumVisibilitySensor() override = default;
};

void installVisibilitySensors();

}  // namespace vrml
