#include "vrml/BrowserSurface.h"

#include <Inventor/elements/SoGLCacheContextElement.h>

#include <QCoreApplication>
#include <QInputEvent>
#include <algorithm>
#include <cmath>

#include "vrml/Browser.h"
#include "vrml/render/FrameGL.h"
#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr qint64 kFrameMs = 16;
// Pixels asked for this recently: every frame is read back as it is drawn.
constexpr qint64 kKeepFramesMs = 2000;

bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
    }
}

}  // namespace

BrowserSurface::BrowserSurface(Browser& browser, QObject* input)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), browser_(browser), input_(input) {
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        // A world being taken in between the slices of its load is drawn
        // once it is whole.
        if (insideSlicePause()) {
            afterLoad_ = true;
            frameTimer_.start(static_cast<int>(kFrameMs));
            return;
        }
        // Drawn now once the window can: asking the window system for the
        // paint instead adds its own wait (up to 5 ms) to every frame, and
        // the view then draws about 43 frames a second, not 60. The first
        // frame after a load does ask, so that it comes after what the load
        // still has queued (its Loaded report).
        if (isExposed() && isValid() && !afterLoad_) {
            drawFrame();
        } else {
            afterLoad_ = false;
            update();
        }
    });
}

// At most one frame a display refresh: an animation asks for a new frame
// while the last one is being drawn.
void BrowserSurface::requestFrame() {
    afterLoad_ = afterLoad_ || insideSlicedLoad();
    if (frameTimer_.isActive()) {
        return;
    }
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMs;
    frameTimer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

void BrowserSurface::initializeGL() {
    // Each context its own cache id, or textures vanish.
    cacheContext_ = SoGLCacheContextElement::getUniqueCacheContext();
}

void BrowserSurface::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatio();
    browser_.setViewportSize(static_cast<int>(std::lround(width * ratio)),
                             static_cast<int>(std::lround(height * ratio)));
    keptFrame_ = -1;
}

void BrowserSurface::paintGL() {
    emit aboutToDrawFrame();
    sinceFrame_.restart();
    browser_.setRenderCacheContext(cacheContext_);
    drawBrowserFrame(browser_, this);
    ++frames_;
    if (keeping()) {
        const qreal ratio = devicePixelRatio();
        kept_ = readFramePixels(static_cast<int>(std::lround(width() * ratio)),
                                static_cast<int>(std::lround(height() * ratio)),
                                format().alphaBufferSize() > 0);
        keptFrame_ = frames_;
    }
    emit frameDrawn();
}

bool BrowserSurface::keeping() const {
    return sinceAsked_.isValid() && sinceAsked_.elapsed() < kKeepFramesMs;
}

QImage BrowserSurface::framePixels() {
    sinceAsked_.restart();
    if (keptFrame_ != frames_ || kept_.isNull()) {
        drawFrame();
    }
    return keptFrame_ == frames_ ? kept_ : QImage();
}

// A frame drawn and shown at once, outside the paint cycle.
void BrowserSurface::drawFrame() {
    if (!isExposed()) {
        return;
    }
    makeCurrent();
    if (!isValid() || context() == nullptr) {
        return;
    }
    paintGL();
    context()->swapBuffers(this);
}

bool BrowserSurface::event(QEvent* event) {
    if (isInput(event->type()) && input_ != nullptr) {
        return QCoreApplication::sendEvent(input_, event);
    }
    return QOpenGLWindow::event(event);
}

}  // namespace vrml
