#include "scene/AvatarCommands.h"

#include "view/AppSettings.h"
#include "view/CommandIds.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"

std::int32_t g_nAvatarIndex = 0;

namespace {

constexpr char kAvatarPath[] = "/plat/avatar";
constexpr char kAvatarExtension[] = ".wrl";
constexpr std::int32_t kLastAvatar = 7;

}  // namespace

std::string AvatarUrl(const std::string& base, std::int32_t index) {
    std::string url = base + kAvatarPath;
    if (index > 0) {
        url += std::to_string(index);
    }
    return url + kAvatarExtension;
}

std::span<const CmdEntry<CAvatarCommands>> CAvatarCommands::GetMessageMap() {
    static const CmdEntry<CAvatarCommands> map[] = {
        {ID_CHANGE_AVATAR, &CAvatarCommands::OnChangeAvatar},
    };
    return map;
}

void CAvatarCommands::OnChangeAvatar() {
    CVrmlControl* control = Control();
    if (control == nullptr) {
        return;
    }
    if (g_nAvatarIndex > kLastAvatar) {
        g_nAvatarIndex = 0;
    }
    const std::string url = AvatarUrl(LocalServerUrl(), g_nAvatarIndex);
    AfxMessageBox(url, MB_OK);
    control->SetAvatarMode(true);
    control->SetAvatarUrl(url);
    ++g_nAvatarIndex;
}
