#include "view/HudOverlay.h"

#include "view/AppSettings.h"
#include "view/OverlayToggle.h"
#include "view/QuorvaneView.h"
#include "view/WebAddresses.h"

constexpr char kHudWindowText[] = "Please";
constexpr char kHudRemoved[] = "";

std::string g_strHudState = "n";
NodeHandle g_pHudNode;

std::string HudOverlayText() {
    return InlineOverlayText(HudWorldUrl(HomeSiteUrl()));
}

void CQuorvaneView::OnHudDisplay() {
    if (!m_pControl) {
        return;
    }
    m_pControl->SetWindowText(kHudWindowText);
    ToggleOverlay(*m_pControl, g_strHudState, g_pHudNode, HudOverlayText(), kHudRemoved);
}
