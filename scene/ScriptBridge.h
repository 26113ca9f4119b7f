#pragma once
// Fly Around World and Calc Ray Hit: the camera, the world's address and the
// tour state handed to the Tervalo script on its command line, started
// detached and never waited for.
#include <cstddef>
#include <span>
#include <string>

#include "view/CmdTarget.h"

struct SavedViewpoint;
class CQuorvaneView;

// The interpreter and the script it runs.
struct ScriptPaths {
    std::string interpreter;
    std::string script;
};

// The interpreter setting and Tervalo.pl in the scripts folder setting.
ScriptPaths TervaloScript();

// The longest name or address handed to a script: one argument of a
// started program holds at most 128 KiB, with its option name.
constexpr std::size_t kMaxScriptValueBytes = 131008;

// One value as the script reads it: fixed notation, eight decimals.
std::string FormatScriptValue(float value);
// value cut to kMaxScriptValueBytes at a character boundary; cut tells
// whether it was.
std::string FitScriptValue(const std::string& value, bool* cut);
// The Viewpoint text T: "DEF N Viewpoint{\nposition X Y Z\norientation
// AX AY AZ A\ndescription \"N\"\n}". Each N is quoted for the command line
// (the first only where it must be), so that splitting the line gives the
// name back as one argument: DEF, N, Viewpoint{\nposition, X, ...,
// A\ndescription, N\n}.
std::string FlyAroundViewpointText(const std::string& name, const SavedViewpoint& camera);
// "<interpreter> <script> " followed by the Viewpoint text; the two paths
// each one word of the command line.
std::string FlyAroundCommandLine(const ScriptPaths& paths, const std::string& viewpointText);
// "<interpreter> <script> -myViewpoint=N -myURL=U -myAniView=F", with F
// "1" while the tour plays and "0" otherwise; "-myViewpoint=N" and
// "-myURL=U" each one word of the command line, quoted where they must be.
std::string CalcRayHitCommandLine(const ScriptPaths& paths, const std::string& viewpointName,
                                  const std::string& url, bool tourPlaying);

class CScriptBridge : public CCmdTarget {
  public:
    explicit CScriptBridge(CQuorvaneView& view) : m_view(view) {}

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    void OnFlyAround();
    void OnCalcRayHit();

  private:
    static std::span<const CmdEntry<CScriptBridge>> GetMessageMap();

    CQuorvaneView& m_view;
};
