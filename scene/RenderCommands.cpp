#include "scene/RenderCommands.h"

#include "view/CommandIds.h"
#include "view/QuorvaneView.h"

namespace {

constexpr char kWireframe[] = "Wireframe";
constexpr char kVertices[] = "Vertices";
constexpr char kFlat[] = "Flat";
constexpr char kGouraud[] = "Gouraud";

}  // namespace

std::string NextRenderMode(const std::string& mode) {
    if (mode == kWireframe) {
        return kVertices;
    }
    if (mode == kVertices) {
        return kFlat;
    }
    if (mode == kFlat) {
        return kGouraud;
    }
    if (mode == kGouraud) {
        return kWireframe;
    }
    return {};
}

std::span<const CmdEntry<CRenderCommands>> CRenderCommands::GetMessageMap() {
    static const CmdEntry<CRenderCommands> map[] = {
        {ID_RENDER_MODE, &CRenderCommands::OnRenderMode},
        {ID_AVATAR_MODE, &CRenderCommands::OnAvatarModeToggle},
    };
    return map;
}

void CRenderCommands::OnRenderMode() {
    CVrmlControl* control = Control();
    if (control == nullptr) {
        return;
    }
    const std::string next = NextRenderMode(control->GetRenderMode());
    if (!next.empty()) {
        control->SetRenderMode(next);
    }
}

void CRenderCommands::OnAvatarModeToggle() {
    CVrmlControl* control = Control();
    if (control == nullptr) {
        return;
    }
    control->SetAvatarMode(!control->GetAvatarMode());
}
