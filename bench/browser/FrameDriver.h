#pragma once
// Shows an OpenGL view in a top-level window of the measured size and makes
// it draw frame after frame.
#include <QSurfaceFormat>
#include <functional>
#include <memory>
#include <string>

class QOpenGLWidget;
class QWidget;

namespace bench {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// Whether a context of this kind can be had here; why not otherwise.
bool openGLContextAvailable(const QSurfaceFormat& format, std::string* why);

// A top-level window holding the view over its whole area, shown and exposed.
std::unique_ptr<QWidget> showInWindow(QOpenGLWidget* view, std::string* error);

// Asks for count frames, one at a time; framesDrawn tells how many the view
// has drawn so far. False when one never came.
bool drawFrames(QOpenGLWidget& view, const std::function<int()>& framesDrawn, int count,
                std::string* error);

// The renderer's name and the share of the picture that is not background.
std::string rendererName(QOpenGLWidget& view);
double coveragePercent(QOpenGLWidget& view);

}  // namespace bench
