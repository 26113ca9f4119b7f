#pragma once
// Shows a Browser in a widget and hands it the pointer and keys. The engine
// draws into a native OpenGL window inside the widget, only when the scene
// asks for it; the widget can hand over the pixels exactly as shown.
#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>

namespace vrml {

class Browser;
class BrowserSurface;

class BrowserWidget : public QWidget {
    Q_OBJECT
  public:
    BrowserWidget(Browser& browser, QWidget* parent = nullptr);
    ~BrowserWidget() override;

    // Whether an OpenGL context of the kind the engine needs can be had.
    static bool openGLAvailable();
    static QSurfaceFormat requiredFormat();

    // The frame on screen (drawn now when none is kept; a widget not yet
    // shown draws off screen).
    QImage grabPixels();
    int framesDrawn() const;
    // Asks for a frame, as the scene does when it changes.
    void requestFrame();

  signals:
    // Around the drawing of each frame, with its OpenGL context current.
    void aboutToDrawFrame();
    void frameDrawn();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    QPoint pixelPos(const QPointF& pos) const;
    void showPointer(Qt::CursorShape shape);

    Browser& browser_;
    BrowserSurface* surface_;  // owned by its container
    QWidget* container_;
};

}  // namespace vrml
