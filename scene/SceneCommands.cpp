#include "scene/SceneCommands.h"

#include "scene/AvatarCommands.h"
#include "scene/Ground.h"
#include "scene/PointLight.h"
#include "scene/RenderCommands.h"
#include "scene/ScreenCapture.h"
#include "scene/ScriptBridge.h"
#include "scene/Sky.h"
#include "scene/Terrain.h"
#include "view/QuorvaneView.h"

CSceneCommands::CSceneCommands(CQuorvaneView& view) {
    // Each scene command object is attached here, in the order it is asked.
    Attach(view, std::make_unique<CRenderCommands>(view));
    Attach(view, std::make_unique<CPointLight>(view));
    Attach(view, std::make_unique<CGround>(view));
    Attach(view, std::make_unique<CAvatarCommands>(view));
    Attach(view, std::make_unique<CSky>(view));
    Attach(view, std::make_unique<CScriptBridge>(view));
    Attach(view, std::make_unique<CTerrain>(view));
    Attach(view, std::make_unique<CScreenCapture>(view));
}

CSceneCommands::~CSceneCommands() = default;

void CSceneCommands::Attach(CQuorvaneView& view, std::unique_ptr<CCmdTarget> target) {
    view.AddCommandTarget(target.get());
    m_targets.push_back(std::move(target));
}
