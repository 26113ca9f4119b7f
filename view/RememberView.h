#pragma once
// Remember View: the camera is read, the remember script started and the
// local overlay (the axes of the scripts folder's rgb.wrl) toggled.
#include <string>

#include "control/VrmlControl.h"

extern std::string g_strRgbHudState;  // "y" while shown; "n" otherwise
extern NodeHandle g_pRgbHudNode;      // the local overlay node last added

constexpr char kRememberScript[] = "do.pl";
constexpr char kRgbOverlayFile[] = "rgb.wrl";

// "<interpreter> <scripts folder>/do.pl", each word quoted when it must be.
std::string RememberViewCommandLine();
// The overlay's VRML for rgb.wrl of the scripts folder, as a file: URL.
std::string RgbOverlayText();
