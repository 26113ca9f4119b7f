#pragma once
// The textured square ground laid under the world, added and removed from
// the vertical bar.
#include <span>
#include <string>

#include "control/VrmlControl.h"
#include "scene/SceneBox.h"
#include "scene/SceneCommand.h"

// The handle the ground command obtained last; null at start.
extern NodeHandle g_pGroundNode;

// The ground's VRML text: a square in y = 0 of half side twice the larger
// horizontal extent, textured with the bin folder's groundmud.jpg.
std::string GroundText(const SceneExtents& extents, const std::string& binFolder);

class CGround : public CSceneCommand<CGround> {
  public:
    using CSceneCommand::CSceneCommand;
    static std::span<const CmdEntry<CGround>> GetMessageMap();

    void OnCreateGround();

  private:
    // The text to add: generated or from the override file.
    std::string GroundFragment(CVrmlControl& control) const;
};
