#pragma once
// The engine starts a looping TimeSensor while it parses it, before its
// ROUTEs exist, so nothing downstream ever hears that it became active.
#include <vector>

class SoNode;

namespace vrml {

// Starts again every enabled TimeSensor of a scene just shown that loops or
// starts later. Call it once per scene: it restarts the sensors' cycles.
void startTimeSensors(const std::vector<SoNode*>& sensors);

}  // namespace vrml
