#pragma once
// Adds a generated fragment under a fixed name, or removes the node of that
// name when the control says it is in the world.
#include <functional>
#include <string>

#include "control/VrmlControl.h"

// buildText runs only when the fragment is to be added.
void ToggleNamedNode(CVrmlControl& control, const std::string& name, NodeHandle& slot,
                     const std::function<std::string()>& buildText);
