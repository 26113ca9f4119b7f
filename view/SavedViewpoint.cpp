#include "view/SavedViewpoint.h"

#include "control/VrmlControl.h"

SavedViewpoint g_savedViewpoint;

void ReadCameraInto(CVrmlControl& control, SavedViewpoint& r) {
    control.GetViewpoint(&r.posX, &r.posY, &r.posZ, &r.axisX, &r.axisY, &r.axisZ, &r.angle, r.mode);
}

void MoveCameraTo(CVrmlControl& control, const SavedViewpoint& r) {
    control.SetViewpoint(r.posX, r.posY, r.posZ, r.axisX, r.axisY, r.axisZ, r.angle, r.mode);
}
