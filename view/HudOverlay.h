#pragma once
// The web HUD overlay: the home-world site's HUD world in front of the
// viewer, toggled by the HUD Display command.
#include <string>

#include "control/VrmlControl.h"

extern std::string g_strHudState;  // "y" while shown; "" after removal; "n" at start
extern NodeHandle g_pHudNode;      // the overlay node last added

// The overlay's VRML for the HUD world of the home-world site.
std::string HudOverlayText();
