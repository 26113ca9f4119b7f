#pragma once
// The point light placed from the world's extents, added and removed from
// the vertical bar.
#include <span>
#include <string>

#include "control/VrmlControl.h"
#include "scene/SceneBox.h"
#include "scene/SceneCommand.h"

// The handle the light command obtained last; null at start.
extern NodeHandle g_pLightNode;

// The light's VRML text: on the axis along which the world is thinnest.
std::string PointLightText(const SceneExtents& extents);

class CPointLight : public CSceneCommand<CPointLight> {
  public:
    using CSceneCommand::CSceneCommand;
    static std::span<const CmdEntry<CPointLight>> GetMessageMap();

    void OnPointLight();

  private:
    // The text to add: generated or from the override file, shown first.
    std::string LightFragment(CVrmlControl& control) const;
};
