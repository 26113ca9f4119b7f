#include "scene/Ground.h"

#include "scene/BinFolderText.h"
#include "scene/NamedNodeToggle.h"
#include "scene/OverrideFile.h"
#include "scene/PrintedNumber.h"
#include "view/BinFolder.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"

NodeHandle g_pGroundNode;

namespace {

constexpr char kGroundName[] = "THEGROUND";
constexpr char kGroundFile[] = "disk.wrl";
constexpr char kGroundTexture[] = "groundmud.jpg";
constexpr char kGroundHead[] =
    "DEF groundNode Transform {children [DEF GroundShape Shape {appearance Appearance {material "
    "Material {diffuseColor 0.2 1 0.2}texture ImageTexture {url \"";
constexpr char kGroundGeometry[] = "\"}} geometry IndexedFaceSet {coord Coordinate {point [";
constexpr char kGroundTail[] = "]}coordIndex [0,1,2,3]}}]}";

// The four corners (-S,0,-S), (-S,0,S), (S,0,S), (S,0,-S), minus signs written in front.
std::string CornerList(const std::string& s) {
    return "-" + s + " 0 -" + s + "," + "-" + s + " 0 " + s + "," + s + " 0 " + s + "," + s +
           " 0 -" + s;
}

// S: twice the larger of the x and z extents, as printed.
std::string HalfSide(const SceneExtents& e) {
    const auto x2 = static_cast<float>(static_cast<double>(e.ex) * 2);
    const auto z2 = static_cast<float>(static_cast<double>(e.ez) * 2);
    return PrintFixed(z2 > x2 ? z2 : x2);
}

}  // namespace

std::string GroundText(const SceneExtents& extents, const std::string& binFolder) {
    return kGroundHead + BinFileReference(binFolder, kGroundTexture) + kGroundGeometry +
           CornerList(HalfSide(extents)) + kGroundTail;
}

std::span<const CmdEntry<CGround>> CGround::GetMessageMap() {
    static const CmdEntry<CGround> map[] = {
        {ID_CREATE_GROUND, &CGround::OnCreateGround},
    };
    return map;
}

void CGround::OnCreateGround() {
    CVrmlControl* control = Control();
    if (control == nullptr) {
        return;
    }
    ToggleNamedNode(*control, kGroundName, g_pGroundNode, [&] { return GroundFragment(*control); });
}

std::string CGround::GroundFragment(CVrmlControl& control) const {
    const SceneExtents extents = QuerySceneBox(control);
    const std::string binFolder = m_view.GetBinFolder();
    std::string text = GroundText(extents, binFolder);
    if (std::optional<std::string> file = ReadOverrideFile(FindBinFile(binFolder, kGroundFile))) {
        text = std::move(*file);
    }
    return text;
}
