#include "scene/ScriptBridge.h"

#include <cstdio>

#include "view/FrameHost.h"

#include "view/CommandIds.h"
#include "view/DetachedProcess.h"
#include "view/QuorvaneView.h"
#include "view/SavedViewpoint.h"
#include "view/ScriptSettings.h"

namespace {

constexpr char kTervaloName[] = "Tervalo.pl";
constexpr char kValueFormat[] = "%.8f";

constexpr char kDefPrefix[] = "DEF ";
constexpr char kViewpointOpen[] = " Viewpoint{\nposition ";
constexpr char kOrientation[] = "\norientation ";
constexpr char kDescription[] = "\ndescription ";
constexpr char kViewpointClose[] = "\n}";

constexpr char kViewpointArg[] = "-myViewpoint=";
constexpr char kUrlArg[] = "-myURL=";
constexpr char kAniViewArg[] = " -myAniView=";
constexpr char kTourPlaying[] = "1";
constexpr char kTourStopped[] = "0";

std::string ScriptPrefix(const ScriptPaths& paths) {
    return QuoteCommandArgument(paths.interpreter) + " " + QuoteCommandArgument(paths.script) + " ";
}

constexpr char kValueCutHead[] =
    "A value was too long for the script's command line: the script got its first ";
constexpr char kValueCutTail[] = " bytes.";

void StartScript(const ScriptPaths& paths, const std::string& commandLine) {
    StartDetached(paths.interpreter, commandLine);  // a script that does not start passes
}

// The value as the script can take it, with the warning when it was cut.
std::string FitForScript(const std::string& value) {
    bool cut = false;
    std::string fitted = FitScriptValue(value, &cut);
    if (cut) {
        AfxSetStatusText(kValueCutHead + std::to_string(kMaxScriptValueBytes) + kValueCutTail);
    }
    return fitted;
}

}  // namespace

std::string FitScriptValue(const std::string& value, bool* cut) {
    *cut = value.size() > kMaxScriptValueBytes;
    if (!*cut) {
        return value;
    }
    std::size_t end = kMaxScriptValueBytes;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
        --end;  // not inside a UTF-8 character
    }
    return value.substr(0, end);
}

ScriptPaths TervaloScript() {
    return {ScriptInterpreter(), ScriptFile(kTervaloName)};
}

std::string FormatScriptValue(float value) {
    const double wide = value;
    const int length = std::snprintf(nullptr, 0, kValueFormat, wide);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), kValueFormat, wide);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string FlyAroundViewpointText(const std::string& name, const SavedViewpoint& c) {
    const std::string x = FormatScriptValue(c.posX);
    const std::string y = FormatScriptValue(c.posY);
    const std::string z = FormatScriptValue(c.posZ);
    const std::string ax = FormatScriptValue(c.axisX);
    const std::string ay = FormatScriptValue(c.axisY);
    const std::string az = FormatScriptValue(c.axisZ);
    const std::string a = FormatScriptValue(c.angle);
    return kDefPrefix + QuoteCommandArgument(name) + kViewpointOpen + x + " " + y + " " + z +
           kOrientation + ax + " " + ay + " " + az + " " + a + kDescription +
           QuotedCommandArgument(name) + kViewpointClose;
}

std::string FlyAroundCommandLine(const ScriptPaths& paths, const std::string& viewpointText) {
    return ScriptPrefix(paths) + viewpointText;
}

std::string CalcRayHitCommandLine(const ScriptPaths& paths, const std::string& viewpointName,
                                  const std::string& url, bool tourPlaying) {
    return ScriptPrefix(paths) + QuoteCommandArgument(kViewpointArg + viewpointName) + " " +
           QuoteCommandArgument(kUrlArg + url) + kAniViewArg +
           (tourPlaying ? kTourPlaying : kTourStopped);
}

std::span<const CmdEntry<CScriptBridge>> CScriptBridge::GetMessageMap() {
    static const CmdEntry<CScriptBridge> map[] = {
        {ID_FLY_AROUND, &CScriptBridge::OnFlyAround},
        {ID_CALC_RAY_HIT, &CScriptBridge::OnCalcRayHit},
    };
    return map;
}

bool CScriptBridge::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI);
}

void CScriptBridge::OnFlyAround() {
    CVrmlControl* control = m_view.m_pControl.get();
    if (control == nullptr) {
        return;
    }
    ReadCameraInto(*control, g_savedViewpoint);
    const std::string name = FitForScript(control->GetViewpointName());
    const ScriptPaths paths = TervaloScript();
    StartScript(paths, FlyAroundCommandLine(paths, FlyAroundViewpointText(name, g_savedViewpoint)));
}

void CScriptBridge::OnCalcRayHit() {
    CVrmlControl* control = m_view.m_pControl.get();
    if (control == nullptr) {
        return;
    }
    const std::string name = FitForScript(control->GetViewpointName());
    const std::string url = FitForScript(control->GetUrl());
    const bool touring = control->GetTourPlaying();
    const ScriptPaths paths = TervaloScript();
    StartScript(paths, CalcRayHitCommandLine(paths, name, url, touring));
}
