#include "scene/SceneCommands.h"

#include "view/QuorvaneView.h"

CSceneCommands::CSceneCommands(CQuorvaneView& view) {
    // Each scene command object is attached here, in the order it is asked.
    (void)view;
}

CSceneCommands::~CSceneCommands() = default;

void CSceneCommands::Attach(CQuorvaneView& view, std::unique_ptr<CCmdTarget> target) {
    view.AddCommandTarget(target.get());
    m_targets.push_back(std::move(target));
}
