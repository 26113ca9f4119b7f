#pragma once
// Render mode and avatar mode of the control, switched from the vertical bar.
#include <span>
#include <string>

#include "view/CmdTarget.h"

class CQuorvaneView;

// The mode that follows mode in the cycle; empty for any other text.
std::string NextRenderMode(const std::string& mode);

class CRenderCommands : public CCmdTarget {
  public:
    explicit CRenderCommands(CQuorvaneView& view) : m_view(view) {}
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnRenderMode();
    void OnAvatarModeToggle();

  private:
    static std::span<const CmdEntry<CRenderCommands>> GetMessageMap();

    CQuorvaneView& m_view;
};
