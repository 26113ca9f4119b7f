#include "vrml/render/SceneDrawer.h"

#include <Inventor/SbColor.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <algorithm>
#include <utility>

namespace vrml {
namespace {

short viewportSide(int pixels) {
    return static_cast<short>(std::min(pixels, 32767));
}

}  // namespace

SceneDrawer::SceneDrawer(SoNode* root, Redraw redraw)
    : redraw_(std::move(redraw)), manager_(new SoSceneManager) {
    manager_->setSceneGraph(root);
    manager_->setRenderCallback(&SceneDrawer::renderRequested, this);
    manager_->setBackgroundColor(SbColor(0, 0, 0));
    manager_->activate();
}

SceneDrawer::~SceneDrawer() {
    manager_->deactivate();
    manager_->setSceneGraph(nullptr);
    delete manager_;
}

void SceneDrawer::setViewport(int width, int height) {
    const SbVec2s size(viewportSide(std::max(width, 1)), viewportSide(std::max(height, 1)));
    manager_->setWindowSize(size);
    manager_->setSize(size);
}

void SceneDrawer::setCacheContext(std::uint32_t context) {
    manager_->getGLRenderAction()->setCacheContext(context);
}

void SceneDrawer::render() {
    manager_->render(TRUE, TRUE);
}

void SceneDrawer::deliver(SoEvent& event) {
    manager_->processEvent(&event);
}

void SceneDrawer::renderRequested(void* self, SoSceneManager*) {
    static_cast<SceneDrawer*>(self)->redraw_();
}

}  // namespace vrml
