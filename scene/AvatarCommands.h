#pragma once
// Steps the control's avatar through the local web server's eight avatars.
#include <cstdint>
#include <span>
#include <string>

#include "view/CmdTarget.h"

class CQuorvaneView;

// The avatar the next command uses; 0 at start.
extern std::int32_t g_nAvatarIndex;

// base + "/plat/avatar", the index when above 0, ".wrl".
std::string AvatarUrl(const std::string& base, std::int32_t index);

class CAvatarCommands : public CCmdTarget {
  public:
    explicit CAvatarCommands(CQuorvaneView& view) : m_view(view) {}
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnChangeAvatar();

  private:
    static std::span<const CmdEntry<CAvatarCommands>> GetMessageMap();

    CQuorvaneView& m_view;
};
