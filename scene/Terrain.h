#pragma once
// Open Terrain: the terrain world of the home-world host added to the
// running scene as an inline, each time replacing the one added before.
#include <span>
#include <string>

#include "control/VrmlControl.h"
#include "view/CmdTarget.h"

class CQuorvaneView;

// "y" once a terrain node has been added, "n" before; never reset.
extern std::string g_strTerrainState;
// The terrain node added last; never reset.
extern NodeHandle g_pTerrainNode;

// The terrain document "/vrml/wrl/index.wrl" on the home-world host.
std::string TerrainUrl(const std::string& homeSite);
// "DEF TerrainVexora Transform{children[Inline {url \"<url>\"}]}".
std::string TerrainText(const std::string& terrainUrl);

class CTerrain : public CCmdTarget {
  public:
    explicit CTerrain(CQuorvaneView& view) : m_view(view) {}

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnOpenTerrain();

  private:
    static std::span<const CmdEntry<CTerrain>> GetMessageMap();

    CQuorvaneView& m_view;
};
