#include "vrml/render/FrameGL.h"

#include <GL/gl.h>

#include <QPainter>
#include <cstring>

#include "vrml/render/FrameSource.h"

namespace vrml {
namespace {

// GL_MESA_pack_invert: the driver turns the rows over while it reads them.
constexpr GLenum kPackInvertMesa = 0x8758;
// Blue, green, red, alpha as one 0xAARRGGBB word: the image's own layout.
constexpr GLenum kBgra = 0x80E1;
constexpr GLenum kWordOrder = 0x8367;  // GL_UNSIGNED_INT_8_8_8_8_REV
constexpr int kOverlayPointSize = 11;

bool driverInvertsRows() {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all != nullptr && std::strstr(all, "GL_MESA_pack_invert") != nullptr;
}

// A framebuffer with an alpha channel may hold any alpha; the picture is opaque.
void forceOpaque(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] |= 0xff000000u;
        }
    }
}

}  // namespace

void drawBrowserFrame(FrameSource& browser, QPaintDevice* overlay) {
    // The engine expects depth testing but never turns it on itself.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    browser.renderFrame();
    const QString text = QString::fromStdString(browser.overlayText());
    if (overlay != nullptr && !text.isEmpty()) {
        paintOverlay(*overlay, text);
    }
}

void paintOverlay(QPaintDevice& device, const QString& text) {
    QPainter p(&device);
    QFont font = p.font();
    font.setPointSize(kOverlayPointSize);
    font.setBold(true);
    p.setFont(font);
    const QRect box = p.fontMetrics().boundingRect(text).adjusted(-8, -4, 8, 4);
    const QRect placed(QPoint(10, 10), box.size());
    p.fillRect(placed, QColor(0, 0, 0, 150));
    p.setPen(Qt::white);
    p.drawText(placed, Qt::AlignCenter, text);
}

QImage readFramePixels(int width, int height, bool framebufferHasAlpha) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    const bool invert = driverInvertsRows();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (invert) {
        glPixelStorei(kPackInvertMesa, GL_TRUE);
    }
    glReadPixels(0, 0, width, height, kBgra, kWordOrder, image.bits());
    if (invert) {
        glPixelStorei(kPackInvertMesa, GL_FALSE);
    } else {
        image = image.mirrored();
    }
    if (framebufferHasAlpha) {
        forceOpaque(image);
    }
    return image;
}

}  // namespace vrml
