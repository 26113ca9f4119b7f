#include "vrml/BrowserWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "vrml/Browser.h"
#include "vrml/BrowserSurface.h"
#include "vrml/render/OffscreenFrame.h"

namespace vrml {
namespace {

MouseButton toButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Left;
    }
}

}  // namespace

QSurfaceFormat BrowserWidget::requiredFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(8);
    return f;
}

bool BrowserWidget::openGLAvailable() {
    QOffscreenSurface surface;
    surface.setFormat(requiredFormat());
    surface.create();
    if (!surface.isValid()) {
        return false;
    }
    QOpenGLContext context;
    context.setFormat(requiredFormat());
    if (!context.create() || !context.makeCurrent(&surface)) {
        return false;
    }
    const QSurfaceFormat got = context.format();
    context.doneCurrent();
    // The engine draws with the fixed-function pipeline: a core profile draws nothing.
    return got.profile() != QSurfaceFormat::CoreProfile;
}

BrowserWidget::BrowserWidget(Browser& browser, QWidget* parent)
    : QWidget(parent), browser_(browser), surface_(new BrowserSurface(browser, this)) {
    surface_->setFormat(requiredFormat());
    // The keyboard focus stays in the window's widgets (this one), where
    // the window's shortcuts and menu keys see the keys; a focused surface
    // of its own would take them all.
    surface_->setFlag(Qt::WindowDoesNotAcceptFocus);
    container_ = QWidget::createWindowContainer(surface_, this);
    container_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);
    connect(surface_, &BrowserSurface::aboutToDrawFrame, this, &BrowserWidget::aboutToDrawFrame);
    connect(surface_, &BrowserSurface::frameDrawn, this, &BrowserWidget::frameDrawn);
    connect(&browser_, &Browser::redrawNeeded, surface_, &BrowserSurface::requestFrame);
    connect(&browser_, &Browser::overlayChanged, surface_, &BrowserSurface::requestFrame);
}

BrowserWidget::~BrowserWidget() = default;

int BrowserWidget::framesDrawn() const {
    return surface_->framesDrawn();
}

void BrowserWidget::requestFrame() {
    surface_->requestFrame();
}

QImage BrowserWidget::grabPixels() {
    QImage shown = surface_->framePixels();
    if (shown.isNull()) {
        shown = drawOffscreen(browser_, width(), height());
    }
    return shown;
}

QPoint BrowserWidget::pixelPos(const QPointF& pos) const {
    const qreal ratio = devicePixelRatioF();
    return QPoint(static_cast<int>(pos.x() * ratio), static_cast<int>(pos.y() * ratio));
}

void BrowserWidget::showPointer(Qt::CursorShape shape) {
    setCursor(shape);
    surface_->setCursor(shape);
}

void BrowserWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    browser_.mousePress(pixelPos(event->position()), toButton(event->button()), event->modifiers());
}

void BrowserWidget::mouseMoveEvent(QMouseEvent* event) {
    browser_.mouseMove(pixelPos(event->position()), event->buttons(), event->modifiers());
    showPointer(browser_.isOverLink() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BrowserWidget::mouseReleaseEvent(QMouseEvent* event) {
    browser_.mouseRelease(pixelPos(event->position()), toButton(event->button()),
                          event->modifiers());
}

void BrowserWidget::wheelEvent(QWheelEvent* event) {
    browser_.wheel(pixelPos(event->position()), event->angleDelta().y());
    event->accept();
}

// Keys steer the camera and still go on to the parent, which may show them.
void BrowserWidget::keyPressEvent(QKeyEvent* event) {
    browser_.keyPress(event->key(), event->modifiers());
    event->ignore();
}

void BrowserWidget::keyReleaseEvent(QKeyEvent* event) {
    browser_.keyRelease(event->key());
    event->ignore();
}

}  // namespace vrml
