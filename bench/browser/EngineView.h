#pragma once
// The bare engine drawing a scene in a plain OpenGL widget: a scene manager,
// a perspective camera, one directional light along the view, nothing else.
#include <QOpenGLWidget>

#include "FixedView.h"
#include "FrameTimer.h"

class SoNode;
class SoSceneManager;
class SoSeparator;
class SoPerspectiveCamera;

namespace bench {

class EngineView : public QOpenGLWidget {
  public:
    EngineView(SoNode* scene, const FixedView& view, QWidget* parent = nullptr);
    ~EngineView() override;

    static QSurfaceFormat surfaceFormat();
    const FrameTimer& timer() const { return timer_; }

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

  private:
    static void renderRequested(void* self, SoSceneManager* manager);

    SoSeparator* root_;
    SoPerspectiveCamera* camera_;
    SoSceneManager* manager_;
    FrameTimer timer_;
};

}  // namespace bench
