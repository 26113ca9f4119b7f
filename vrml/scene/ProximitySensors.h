#pragma once
// ProximitySensors report the viewer inside their box: entering and leaving
// (isActive, enterTime, exitTime) and, while inside, where the viewer stands
// and how it is turned in the sensor's own coordinates. The browser tells
// them of the camera at load and on every move; drawing tells them nothing.
#include <Inventor/VRMLnodes/SoVRMLProximitySensor.h>
#include <Inventor/nodes/SoSubNode.h>

#include <vector>

#include "vrml/scene/Camera.h"

class SoPath;

namespace vrml {

class ProximitySensors {
  public:
    ProximitySensors() = default;
    ~ProximitySensors();
    ProximitySensors(const ProximitySensors&) = delete;
    ProximitySensors& operator=(const ProximitySensors&) = delete;

    // The sensors under root now, leaving out those under skip.
    void find(SoNode* root, SoNode* skip);
    void clear();  // none
    // Each sensor sends what it sees of a viewer with this pose.
    void viewerAt(const Pose& viewer);
    std::size_t size() const { return found_.size(); }

  private:
    struct Found {
        SoPath* path;  // referenced; it holds the sensor
        SoVRMLProximitySensor* sensor;
    };

    std::vector<Found> found_;
};

// The engine's ProximitySensor, which sends nothing while it is drawn.
class CameraProximitySensor : public SoVRMLProximitySensor {
    SO_NODE_HEADER(CameraProximitySensor);

  public:
    static void initClass();
    CameraProximitySensor();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "ProximitySensor"; }

  protected:
    ~CameraProximitySensor() override = default;
};

void installProximitySensors();

}  // namespace vrml
