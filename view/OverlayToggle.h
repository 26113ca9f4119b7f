#pragma once
// The head-up overlays: a Transform named HUDVexora whose only child is an
// Inline, shown by one use of its command and removed by the next.
#include <string>

#include "control/VrmlControl.h"
#include "view/VrmlString.h"

constexpr char kOverlayShown[] = "y";

// The overlay's one line of VRML for the Inline of url.
std::string InlineOverlayText(const std::string& url);

// Unless state is "y": creates the overlay from text, adds it, keeps its
// node and sets state to "y". Otherwise removes the node kept and sets
// state to hiddenState.
void ToggleOverlay(CVrmlControl& control, std::string& state, NodeHandle& node,
                   const std::string& text, const char* hiddenState);
