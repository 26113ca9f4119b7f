#pragma once
// Steps the control's avatar through the local web server's eight avatars.
#include <cstdint>
#include <span>
#include <string>

#include "scene/SceneCommand.h"

// The avatar the next command uses; 0 at start.
extern std::int32_t g_nAvatarIndex;

// base + "/plat/avatar", the index when above 0, ".wrl".
std::string AvatarUrl(const std::string& base, std::int32_t index);

class CAvatarCommands : public CSceneCommand<CAvatarCommands> {
  public:
    using CSceneCommand::CSceneCommand;
    static std::span<const CmdEntry<CAvatarCommands>> GetMessageMap();

    void OnChangeAvatar();
};
