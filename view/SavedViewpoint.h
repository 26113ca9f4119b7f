#pragma once
// The one saved camera: position, orientation axis and angle, and a mode that
// stays 0. Its fields are in the argument order of the control's
// GetViewpoint and SetViewpoint.
#include <cstdint>

struct SavedViewpoint {
    float posX = 0;
    float posY = 0;
    float posZ = 0;
    float axisX = 0;
    float axisY = 0;
    float axisZ = 0;
    float angle = 0;
    std::int32_t mode = 0;
};

extern SavedViewpoint g_savedViewpoint;

class CVrmlControl;

// Reads the control's camera into the record.
void ReadCameraInto(CVrmlControl& control, SavedViewpoint& record);
// Moves the control's camera to the record.
void MoveCameraTo(CVrmlControl& control, const SavedViewpoint& record);
