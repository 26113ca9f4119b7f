#pragma once
// The space sky: a Background with image faces, bound while a visibility
// sensor around the camera is active; added and removed from the vertical bar.
#include <span>
#include <string>

#include "control/VrmlControl.h"
#include "scene/SceneCommand.h"

// The handle the sky command obtained last; null at start.
extern NodeHandle g_pSkyNode;

struct SkyCentre {
    std::string x;
    std::string y;
    std::string z;
};

// The sky's VRML text: the Background B23, the sensor VS at the centre, the route.
std::string SkyText(const SkyCentre& centre, const std::string& binFolder);

class CSky : public CSceneCommand<CSky> {
  public:
    using CSceneCommand::CSceneCommand;
    static std::span<const CmdEntry<CSky>> GetMessageMap();

    void OnChangeSky();
};
