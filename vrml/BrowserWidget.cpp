#include "vrml/BrowserWidget.h"

#include <Inventor/elements/SoGLCacheContextElement.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "vrml/Browser.h"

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

constexpr qint64 kFrameMs = 16;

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
    : QOpenGLWidget(parent), browser_(browser) {
    setFormat(requiredFormat());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&browser_, &Browser::redrawNeeded, this, &BrowserWidget::requestFrame);
    connect(&browser_, &Browser::overlayChanged, this, &BrowserWidget::requestFrame);
}

BrowserWidget::~BrowserWidget() {
    makeCurrent();
    doneCurrent();
}

// At most one frame a display refresh: an animation asks for a new frame
// while the last one is being drawn.
void BrowserWidget::requestFrame() {
    if (frameTimer_.isActive()) {
        return;
    }
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMs;
    frameTimer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

void BrowserWidget::initializeGL() {
    // Each context its own cache id, or textures vanish when the widget moves.
    browser_.setRenderCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
}

void BrowserWidget::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatioF();
    browser_.setViewportSize(static_cast<int>(std::lround(width * ratio)),
                             static_cast<int>(std::lround(height * ratio)));
}

void BrowserWidget::paintGL() {
    QOpenGLFunctions* gl = context()->functions();
    // The engine expects depth testing but never turns it on itself.
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDepthMask(GL_TRUE);
    sinceFrame_.restart();
    browser_.renderFrame();
    ++frames_;
    paintOverlay();
}

void BrowserWidget::paintOverlay() {
    const QString text = QString::fromStdString(browser_.overlayText());
    if (text.isEmpty()) {
        return;
    }
    QPainter p(this);
    QFont font = p.font();
    font.setPointSize(11);
    font.setBold(true);
    p.setFont(font);
    const QRect box = p.fontMetrics().boundingRect(text).adjusted(-8, -4, 8, 4);
    const QRect placed(QPoint(10, 10), box.size());
    p.fillRect(placed, QColor(0, 0, 0, 150));
    p.setPen(Qt::white);
    p.drawText(placed, Qt::AlignCenter, text);
}

QImage BrowserWidget::grabPixels() {
    return grabFramebuffer();
}

QPoint BrowserWidget::pixelPos(const QPointF& pos) const {
    const qreal ratio = devicePixelRatioF();
    return QPoint(static_cast<int>(pos.x() * ratio), static_cast<int>(pos.y() * ratio));
}

void BrowserWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    browser_.mousePress(pixelPos(event->position()), toButton(event->button()), event->modifiers());
}

void BrowserWidget::mouseMoveEvent(QMouseEvent* event) {
    browser_.mouseMove(pixelPos(event->position()), event->buttons(), event->modifiers());
    setCursor(browser_.isOverLink() ? Qt::PointingHandCursor : Qt::ArrowCursor);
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
