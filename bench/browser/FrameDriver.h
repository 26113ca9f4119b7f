#pragma once
// Shows an OpenGL view in a top-level window of the measured size and makes
// it draw frame after frame.
#include <QSurfaceFormat>
#include <functional>
#include <memory>
#include <string>

class QImage;
class QWidget;

namespace bench {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// Whether a context of this kind can be had here; why not otherwise.
bool openGLContextAvailable(const QSurfaceFormat& format, std::string* why);

// A top-level window holding the view over its whole area, shown and exposed.
std::unique_ptr<QWidget> showInWindow(QWidget* view, std::string* error);

// A view being timed: how to ask it for a frame, how many it has drawn, and
// its pixels as shown.
struct MeasuredView {
    std::function<void()> askFrame;
    std::function<int()> framesDrawn;
    std::function<QImage()> pixels;
};

// Asks for count frames, one at a time. False when one never came.
bool drawFrames(const MeasuredView& view, int count, std::string* error);

// The name of the renderer a context of this kind gets.
std::string rendererName(const QSurfaceFormat& format);
// The share of the picture that is not background.
double coveragePercent(const QImage& picture);

}  // namespace bench
