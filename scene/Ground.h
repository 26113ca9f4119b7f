#pragma once
// The textured square ground laid under the world, added and removed from
// the vertical bar.
#include <span>
#include <string>

#include "control/VrmlControl.h"
#include "scene/SceneBox.h"
#include "view/CmdTarget.h"

class CQuorvaneView;

// The handle the ground command obtained last; null at start.
extern NodeHandle g_pGroundNode;

// The ground's VRML text: a square in y = 0 of half side twice the larger
// horizontal extent, textured with the bin folder's groundmud.jpg.
std::string GroundText(const SceneExtents& extents, const std::string& binFolder);

class CGround : public CCmdTarget {
  public:
    explicit CGround(CQuorvaneView& view) : m_view(view) {}
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnCreateGround();

  private:
    static std::span<const CmdEntry<CGround>> GetMessageMap();
    // The text to add: generated or from the override file.
    std::string GroundFragment(CVrmlControl& control) const;

    CQuorvaneView& m_view;
};
