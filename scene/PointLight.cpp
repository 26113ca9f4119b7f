#include "scene/PointLight.h"

#include "scene/NamedNodeToggle.h"
#include "scene/OverrideFile.h"
#include "scene/PrintedNumber.h"
#include "view/BinFolder.h"
#include "view/CommandIds.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"

NodeHandle g_pLightNode;

namespace {

constexpr char kLightName[] = "THELIGHT";
constexpr char kLightFile[] = "light.wrl";
constexpr char kLightHead[] = "DEF lightsNode PointLight {ambientIntensity 1 color 1 1 1 location ";
constexpr char kLightMiddle[] = " intensity 0.4 radius ";
constexpr char kLightTail[] = " on TRUE}";
constexpr double kRadiusFactor = 1.5;
constexpr double kRadiusFactorY = 1.15;

struct LightPlace {
    std::string location;
    std::string radius;
};

// d is the mean of the two other extents; the radius is d as a float times factor.
LightPlace PlaceOnAxis(double d, double factor, const char* before, const char* after) {
    const std::string distance = PrintFixed(d);
    const double radius = static_cast<double>(static_cast<float>(d)) * factor;
    return LightPlace{before + distance + after, PrintFixed(radius)};
}

}  // namespace

std::string PointLightText(const SceneExtents& e) {
    const double ex = e.ex;
    const double ey = e.ey;
    const double ez = e.ez;
    LightPlace place;
    if (e.ex <= e.ey && e.ex <= e.ez) {
        place = PlaceOnAxis((ez + ey) * 0.5, kRadiusFactor, "", " 0 0");
    }
    if (e.ey <= e.ex && e.ey <= e.ez) {
        place = PlaceOnAxis((ez + ex) * 0.5, kRadiusFactorY, "0 ", " 0");
    }
    if (e.ez <= e.ex && e.ez <= e.ey) {
        place = PlaceOnAxis((ey + ex) * 0.5, kRadiusFactor, "0 0 ", "");
    }
    return kLightHead + place.location + kLightMiddle + place.radius + kLightTail;
}

std::span<const CmdEntry<CPointLight>> CPointLight::GetMessageMap() {
    static const CmdEntry<CPointLight> map[] = {
        {ID_POINT_LIGHT, &CPointLight::OnPointLight},
    };
    return map;
}

void CPointLight::OnPointLight() {
    CVrmlControl* control = Control();
    if (control == nullptr) {
        return;
    }
    ToggleNamedNode(*control, kLightName, g_pLightNode, [&] { return LightFragment(*control); });
}

std::string CPointLight::LightFragment(CVrmlControl& control) const {
    std::string text = PointLightText(QuerySceneBox(control));
    if (std::optional<std::string> file =
            ReadOverrideFile(FindBinFile(m_view.GetBinFolder(), kLightFile))) {
        text = std::move(*file);
    }
    AfxMessageBox(text, MB_OK);
    return text;
}
