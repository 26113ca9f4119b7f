#include "scene/ScriptBridge.h"

#include <cstdio>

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
constexpr char kDescription[] = "\ndescription \"";
constexpr char kViewpointClose[] = "\"\n}";

constexpr char kViewpointArg[] = "-myViewpoint=";
constexpr char kUrlArg[] = " -myURL=";
constexpr char kAniViewArg[] = " -myAniView=";
constexpr char kTourPlaying[] = "1";
constexpr char kTourStopped[] = "0";

std::string ScriptPrefix(const ScriptPaths& paths) {
    return QuoteCommandArgument(paths.interpreter) + " " + QuoteCommandArgument(paths.script) + " ";
}

void StartScript(const ScriptPaths& paths, const std::string& commandLine) {
    StartDetached(paths.interpreter, commandLine);  // a script that does not start passes
}

}  // namespace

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
    return kDefPrefix + name + kViewpointOpen + x + " " + y + " " + z + kOrientation + ax + " " +
           ay + " " + az + " " + a + kDescription + name + kViewpointClose;
}

std::string FlyAroundCommandLine(const ScriptPaths& paths, const std::string& viewpointText) {
    return ScriptPrefix(paths) + viewpointText;
}

std::string CalcRayHitCommandLine(const ScriptPaths& paths, const std::string& viewpointName,
                                  const std::string& url, bool tourPlaying) {
    return ScriptPrefix(paths) + kViewpointArg + viewpointName + kUrlArg + url + kAniViewArg +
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
    const std::string name = control->GetViewpointName();
    const ScriptPaths paths = TervaloScript();
    StartScript(paths, FlyAroundCommandLine(paths, FlyAroundViewpointText(name, g_savedViewpoint)));
}

void CScriptBridge::OnCalcRayHit() {
    CVrmlControl* control = m_view.m_pControl.get();
    if (control == nullptr) {
        return;
    }
    const std::string name = control->GetViewpointName();
    const std::string url = control->GetUrl();
    const bool touring = control->GetTourPlaying();
    const ScriptPaths paths = TervaloScript();
    StartScript(paths, CalcRayHitCommandLine(paths, name, url, touring));
}
