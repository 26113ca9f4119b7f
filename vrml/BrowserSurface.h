#pragma once
// The native OpenGL window a BrowserWidget shows: the engine draws straight
// into its back buffer, with no offscreen copy to compose. Its input goes
// to the widget that holds it. While pixels are asked for, each frame is
// read back as it is drawn, so a capture takes the frame on screen.
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWindow>
#include <QTimer>
#include <cstdint>

namespace vrml {

class Browser;

class BrowserSurface : public QOpenGLWindow {
    Q_OBJECT
  public:
    BrowserSurface(Browser& browser, QObject* input);

    int framesDrawn() const { return frames_; }
    // The frame on screen; drawn now when it was not kept. Null when the
    // window cannot draw (never shown).
    QImage framePixels();
    // Asks for a frame, at most one a display refresh.
    void requestFrame();

  signals:
    // Around the drawing of each frame, with its context current.
    void aboutToDrawFrame();
    void frameDrawn();

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    bool event(QEvent* event) override;

  private:
    bool keeping() const;
    void drawFrame();

    Browser& browser_;
    QObject* input_;  // receives the window's pointer and key events
    std::uint32_t cacheContext_ = 0;
    int frames_ = 0;
    QElapsedTimer sinceFrame_;
    QTimer frameTimer_;
    bool afterLoad_ = false;  // the next frame is the first after a load
    QImage kept_;             // the pixels of frame keptFrame_
    int keptFrame_ = -1;      // -1: none
    QElapsedTimer sinceAsked_;
};

}  // namespace vrml
