#pragma once
// The plain values the host and the running world hand each other: a camera
// record and a mouse button.

namespace vrml {

// A camera record: position, then orientation as axis and angle.
struct ViewRecord {
    float posX = 0, posY = 0, posZ = 0;
    float axisX = 0, axisY = 0, axisZ = 1, angle = 0;
};

enum class MouseButton { Left, Middle, Right };

}  // namespace vrml
