#include "EngineView.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cmath>

#include "vrml/BrowserWidget.h"

namespace bench {

// The same kind of context as the browser's widget, so that only the drawing differs.
QSurfaceFormat EngineView::surfaceFormat() {
    return vrml::BrowserWidget::requiredFormat();
}

EngineView::EngineView(SoNode* scene, const FixedView& view, QWidget* parent)
    : QOpenGLWidget(parent),
      root_(new SoSeparator),
      camera_(new SoPerspectiveCamera),
      manager_(new SoSceneManager) {
    setFormat(surfaceFormat());
    root_->ref();
    camera_->position.setValue(view.position);
    camera_->orientation.setValue(view.orientation);
    camera_->heightAngle.setValue(kViewHeightAngle);
    camera_->nearDistance.setValue(view.nearDistance);
    camera_->farDistance.setValue(view.farDistance);
    auto* light = new SoDirectionalLight;
    light->direction.setValue(view.direction);
    root_->addChild(camera_);
    root_->addChild(light);
    root_->addChild(scene);
    manager_->setSceneGraph(root_);
    manager_->setBackgroundColor(SbColor(0, 0, 0));
    manager_->setRenderCallback(&EngineView::renderRequested, this);
    manager_->activate();
}

EngineView::~EngineView() {
    makeCurrent();
    manager_->deactivate();
    manager_->setSceneGraph(nullptr);
    delete manager_;
    root_->unref();
    doneCurrent();
}

void EngineView::renderRequested(void* self, SoSceneManager*) {
    static_cast<EngineView*>(self)->update();
}

void EngineView::initializeGL() {
    manager_->getGLRenderAction()->setCacheContext(
        SoGLCacheContextElement::getUniqueCacheContext());
}

void EngineView::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatioF();
    const SbVec2s size(static_cast<short>(std::lround(width * ratio)),
                       static_cast<short>(std::lround(height * ratio)));
    manager_->setWindowSize(size);
    manager_->setSize(size);
    camera_->aspectRatio.setValue(static_cast<float>(size[0]) / static_cast<float>(size[1]));
}

void EngineView::paintGL() {
    timer_.begin();
    QOpenGLFunctions* gl = context()->functions();
    // The engine expects depth testing but never turns it on itself.
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    manager_->render(TRUE, TRUE);
    timer_.end();
}

}  // namespace bench
