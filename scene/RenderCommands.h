#pragma once
// Render mode and avatar mode of the control, switched from the vertical bar.
#include <span>
#include <string>

#include "scene/SceneCommand.h"

// The mode that follows mode in the cycle; empty for any other text.
std::string NextRenderMode(const std::string& mode);

class CRenderCommands : public CSceneCommand<CRenderCommands> {
  public:
    using CSceneCommand::CSceneCommand;
    static std::span<const CmdEntry<CRenderCommands>> GetMessageMap();

    void OnRenderMode();
    void OnAvatarModeToggle();
};
