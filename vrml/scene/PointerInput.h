#pragma once
// What the pointer does in the world itself: a press on a pointing-device
// sensor belongs to the sensor, the pointer over an Anchor shows its link,
// a click on one follows it. It takes the widget's pointer positions and
// gives the engine its events, the link under the pointer and the target of
// a click.
#include <QPoint>
#include <functional>
#include <string>

#include "vrml/scene/HostTypes.h"

class SoEvent;
class SoNode;
class SoPath;
class SoRayPickAction;
class SoVRMLAnchor;

namespace vrml {

class PointerInput {
  public:
    using Deliver = std::function<void(SoEvent&)>;  // to the engine's sensors
    // root: what is picked; avatar: the part of it never in the way.
    PointerInput(SoNode* root, SoNode* avatar, Deliver deliver);

    void setViewport(int width, int height) {
        width_ = width;
        height_ = height;
    }

    // A left press on a pointing sensor is sent to it; true when it was.
    bool press(QPoint pos, MouseButton button);
    bool grabbed() const { return grabbed_; }
    void move(QPoint pos);  // the engine hears where the pointer is
    // Ends a sensor's press; false when no sensor had it.
    bool release(QPoint pos);

    // The link under the pointer ("description (url)"); true when it changed.
    bool hover(QPoint pos);
    const std::string& hoverLink() const { return hoverLink_; }
    // The first URL of the Anchor at pos; empty when there is none.
    std::string linkAt(QPoint pos) const;

  private:
    SoPath* pickPath(QPoint pos, SoRayPickAction& pick) const;
    SoVRMLAnchor* anchorAt(QPoint pos) const;
    bool sensorAt(QPoint pos) const;
    void send(SoEvent& event, QPoint pos);

    SoNode* root_;
    SoNode* avatar_;
    Deliver deliver_;
    int width_ = 640;
    int height_ = 480;
    bool grabbed_ = false;
    std::string hoverLink_;
};

}  // namespace vrml
