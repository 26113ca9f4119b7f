#include "scene/Sky.h"

#include "scene/BinFolderText.h"
#include "scene/NamedNodeToggle.h"
#include "scene/PrintedNumber.h"
#include "scene/SceneBox.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"
#include "view/SavedViewpoint.h"

NodeHandle g_pSkyNode;

namespace {

constexpr char kSkyName[] = "B2";
constexpr char kSideImage[] = "spacebig.jpg";
constexpr char kTopImage[] = "spacetop.jpg";

std::string ImageField(const char* field, const std::string& binFolder, const char* image) {
    return std::string(field) + "  \"" + BinFileReference(binFolder, image) + "\" ";
}

std::string BackgroundPart(const std::string& binFolder) {
    return "DEF B23 Background {" + ImageField("frontUrl", binFolder, kSideImage) +
           ImageField("backUrl", binFolder, kSideImage) +
           ImageField("leftUrl", binFolder, kSideImage) +
           ImageField("rightUrl", binFolder, kSideImage) +
           ImageField("topUrl", binFolder, kTopImage) + " bottomUrl \"\" " + "} ";
}

std::string SensorPart(const SkyCentre& c) {
    return "DEF VS VisibilitySensor {center " + c.x + " " + c.y + " " + c.z + " " +
           "enabled TRUE " + "size 100 100 100 " + "}" + "ROUTE VS.isActive TO B23.set_bind";
}

}  // namespace

std::string SkyText(const SkyCentre& centre, const std::string& binFolder) {
    return BackgroundPart(binFolder) + SensorPart(centre);
}

std::span<const CmdEntry<CSky>> CSky::GetMessageMap() {
    static const CmdEntry<CSky> map[] = {
        {ID_CHANGE_SKY, &CSky::OnChangeSky},
    };
    return map;
}

void CSky::OnChangeSky() {
    CVrmlControl* control = Control();
    if (control == nullptr) {
        return;
    }
    ReadCameraInto(*control, g_savedViewpoint);
    const SkyCentre centre{PrintFixed(g_savedViewpoint.posX), PrintFixed(g_savedViewpoint.posY),
                           PrintFixed(g_savedViewpoint.posZ)};
    const std::string binFolder = m_view.GetBinFolder();
    ToggleNamedNode(*control, kSkyName, g_pSkyNode, [&] {
        QuerySceneBox(*control);
        return SkyText(centre, binFolder);
    });
}
