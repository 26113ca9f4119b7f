#pragma once
// Whether a picked path runs through a group that holds a pointing-device
// sensor (TouchSensor, PlaneSensor, CylinderSensor, SphereSensor): such a
// press belongs to the sensor, not to navigation.
class SoPath;

namespace vrml {

bool pathHasPointerSensor(const SoPath* path);

}  // namespace vrml
