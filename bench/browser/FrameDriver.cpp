#include "FrameDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>
#include <QWindow>

namespace bench {
namespace {

constexpr int kShowTimeoutMs = 20000;
constexpr int kFrameTimeoutMs = 60000;
constexpr const char* kNoSurface = "no OpenGL surface can be created";
constexpr const char* kNoContext = "no OpenGL context can be created";
constexpr const char* kCoreOnly = "only a core-profile OpenGL context is offered";
constexpr const char* kNeverShown = "the window was never shown on the display";
constexpr const char* kNoFrame = "the view stopped drawing frames";

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace

bool openGLContextAvailable(const QSurfaceFormat& format, std::string* why) {
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    if (!surface.isValid()) {
        *why = kNoSurface;
        return false;
    }
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface)) {
        *why = kNoContext;
        return false;
    }
    const bool core = context.format().profile() == QSurfaceFormat::CoreProfile;
    context.doneCurrent();
    if (core) {
        *why = kCoreOnly;
        return false;
    }
    return true;
}

std::unique_ptr<QWidget> showInWindow(QWidget* view, std::string* error) {
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(kFrameWidth, kFrameHeight);
    view->setParent(window.get());
    view->setGeometry(0, 0, kFrameWidth, kFrameHeight);
    window->show();
    const bool shown = waitFor(
        [&] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); },
        kShowTimeoutMs);
    if (!shown) {
        *error = kNeverShown;
        return nullptr;
    }
    return window;
}

bool drawFrames(const MeasuredView& view, int count, std::string* error) {
    for (int i = 0; i < count; ++i) {
        const int before = view.framesDrawn();
        view.askFrame();
        if (!waitFor([&] { return view.framesDrawn() > before; }, kFrameTimeoutMs)) {
            *error = kNoFrame;
            return false;
        }
    }
    return true;
}

std::string rendererName(const QSurfaceFormat& format) {
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface)) {
        return "unknown renderer";
    }
    QOpenGLFunctions* gl = context.functions();
    const auto* renderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(gl->glGetString(GL_VERSION));
    std::string name = renderer ? renderer : "unknown renderer";
    if (version != nullptr) {
        name += ", OpenGL " + std::string(version);
    }
    context.doneCurrent();
    return name;
}

double coveragePercent(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb background = qRgb(0, 0, 0);
    qint64 covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            covered += (row[x] | 0xff000000u) != background ? 1 : 0;
        }
    }
    const qint64 all = static_cast<qint64>(image.width()) * image.height();
    return all == 0 ? 0.0 : 100.0 * static_cast<double>(covered) / static_cast<double>(all);
}

}  // namespace bench
