#include "view/RememberView.h"

#include <QUrl>

#include "view/DetachedProcess.h"
#include "view/OverlayToggle.h"
#include "view/QuorvaneView.h"
#include "view/SavedViewpoint.h"
#include "view/ScriptSettings.h"

constexpr char kRgbHidden[] = "n";

std::string g_strRgbHudState = kRgbHidden;
NodeHandle g_pRgbHudNode;

std::string RememberViewCommandLine() {
    return QuoteCommandArgument(ScriptInterpreter()) + " " +
           QuoteCommandArgument(ScriptFile(kRememberScript));
}

// A file: URL stands for the file whatever the address of the world shown.
std::string RgbOverlayText() {
    return InlineOverlayText(LocalFileUrl(ScriptFile(kRgbOverlayFile)));
}

void CQuorvaneView::OnRememberView() {
    if (!m_pControl) {
        return;
    }
    ReadCameraInto(*m_pControl, g_savedViewpoint);
    // A script that does not start passes silently.
    StartDetached(ScriptInterpreter(), RememberViewCommandLine());
    ToggleOverlay(*m_pControl, g_strRgbHudState, g_pRgbHudNode, RgbOverlayText(), kRgbHidden);
}
