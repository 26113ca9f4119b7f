#pragma once
// Draws a browser's frame with no window and no display: an OpenGL context
// of its own on the system's EGL without a surface (software rendering works
// too), drawing into a framebuffer object.
#include <QImage>
#include <string>

namespace vrml {

class FrameSource;

// Starts making the offscreen context now, on a thread of its own, so that
// the first drawOffscreen finds it ready (a batch calls it before loading).
void prepareOffscreen();
// Waits until a context begun by prepareOffscreen is made (and keeps it):
// a program must not end while that thread is still loading the driver.
void finishPreparingOffscreen();

// One frame of browser at width x height, with its overlay text; null when
// no such context can be had (why says what failed). The viewport is left
// at that size.
QImage drawOffscreen(FrameSource& browser, int width, int height, std::string* why = nullptr);

}  // namespace vrml
