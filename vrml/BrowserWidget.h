#pragma once
// Draws a Browser in an OpenGL widget and hands it the pointer and keys.
// It draws only when the scene asks for it, and can hand over its pixels
// exactly as shown.
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>
#include <QTimer>

namespace vrml {

class Browser;

class BrowserWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    BrowserWidget(Browser& browser, QWidget* parent = nullptr);
    ~BrowserWidget() override;

    // Whether an OpenGL context of the kind the engine needs can be had.
    static bool openGLAvailable();
    static QSurfaceFormat requiredFormat();

    QImage grabPixels();
    int framesDrawn() const { return frames_; }

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void requestFrame();
    QPoint pixelPos(const QPointF& pos) const;
    void paintOverlay();

    Browser& browser_;
    int frames_ = 0;
    QElapsedTimer sinceFrame_;
    QTimer frameTimer_;
};

}  // namespace vrml
