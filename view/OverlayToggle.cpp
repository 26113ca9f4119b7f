#include "view/OverlayToggle.h"

constexpr char kOverlayHead[] = "DEF HUDVexora Transform{children[Inline {url \"";
constexpr char kOverlayTail[] = "\"}]}";

std::string InlineOverlayText(const std::string& url) {
    return kOverlayHead + EscapeVrmlString(url) + kOverlayTail;
}

void ToggleOverlay(CVrmlControl& control, std::string& state, NodeHandle& node,
                   const std::string& text, const char* hiddenState) {
    if (state != kOverlayShown) {
        node = control.CreateVrmlFromString(text);
        control.AddNode(node);
        state = kOverlayShown;
    } else {
        control.RemoveNode(node);
        state = hiddenState;
    }
}
