#pragma once
// The space sky: a Background with image faces, bound while a visibility
// sensor around the camera is active; added and removed from the vertical bar.
#include <span>
#include <string>

#include "control/VrmlControl.h"
#include "view/CmdTarget.h"

class CQuorvaneView;

// The handle the sky command obtained last; null at start.
extern NodeHandle g_pSkyNode;

struct SkyCentre {
    std::string x;
    std::string y;
    std::string z;
};

// The sky's VRML text: the Background B23, the sensor VS at the centre, the route.
std::string SkyText(const SkyCentre& centre, const std::string& binFolder);

class CSky : public CCmdTarget {
  public:
    explicit CSky(CQuorvaneView& view) : m_view(view) {}
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnChangeSky();

  private:
    static std::span<const CmdEntry<CSky>> GetMessageMap();

    CQuorvaneView& m_view;
};
