#include "scene/Terrain.h"

#include "view/AppSettings.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"

std::string g_strTerrainState = "n";
NodeHandle g_pTerrainNode;

namespace {

constexpr char kPleaseText[] = "Please";
constexpr char kTerrainPath[] = "/vrml/wrl/index.wrl";
constexpr char kTerrainOpen[] = "DEF TerrainVexora Transform{children[Inline {url \"";
constexpr char kTerrainClose[] = "\"}]}";
constexpr char kTerrainShown[] = "y";

}  // namespace

std::string TerrainUrl(const std::string& homeSite) {
    std::string base = homeSite;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + kTerrainPath;
}

std::string TerrainText(const std::string& terrainUrl) {
    std::string text = kTerrainOpen;
    text.append(terrainUrl).append(kTerrainClose);
    return text;
}

std::span<const CmdEntry<CTerrain>> CTerrain::GetMessageMap() {
    static const CmdEntry<CTerrain> map[] = {
        {ID_OPEN_TERRAIN, &CTerrain::OnOpenTerrain},
    };
    return map;
}

bool CTerrain::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI);
}

void CTerrain::OnOpenTerrain() {
    CVrmlControl* control = m_view.m_pControl.get();
    if (control == nullptr) {
        return;
    }
    control->SetWindowText(kPleaseText);
    const std::string text = TerrainText(TerrainUrl(HomeSiteUrl()));
    if (g_strTerrainState == kTerrainShown) {
        control->RemoveNode(g_pTerrainNode);
    }
    g_pTerrainNode = control->CreateVrmlFromString(text);
    control->AddNode(g_pTerrainNode);
    g_strTerrainState = kTerrainShown;
}
