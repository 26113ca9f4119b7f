#pragma once
// A browser drawn in an OpenGL widget of a known size, with its pixels read back.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>

#include "BrowserFixture.h"
#include "vrml/BrowserWidget.h"

namespace qvtest {

class PixelFixture : public BrowserFixture {
  protected:
    static constexpr int kSize = 160;

    void SetUp() override {
        BrowserFixture::SetUp();
        if (!vrml::BrowserWidget::openGLAvailable()) {
            GTEST_SKIP() << "no OpenGL display here";
        }
        window = std::make_unique<QWidget>();
        window->resize(kSize, kSize);
        widget = new vrml::BrowserWidget(*browser, window.get());
        widget->setGeometry(0, 0, kSize, kSize);
        window->show();
        waitUntil([&] { return widget->isVisible(); });
    }

    void resizeView(int width, int height) {
        window->resize(width, height);
        widget->setGeometry(0, 0, width, height);
        waitUntil([&] { return widget->width() == width && widget->height() == height; });
    }

    QImage draw() {
        runFor(50);
        // The window shows a change from its next frame on: one drawn after it
        // (a window that draws nothing is drawn off screen instead).
        const int before = widget->framesDrawn();
        widget->requestFrame();
        waitUntil([&] { return before == 0 || widget->framesDrawn() > before; });
        return widget->grabPixels().convertToFormat(QImage::Format_RGB32);
    }

    QRgb centre() { return draw().pixel(widget->width() / 2, widget->height() / 2); }

    static int countWhere(const QImage& img, bool (*test)(QRgb)) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                n += test(img.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

    static bool reddish(QRgb c) { return qRed(c) > 80 && qGreen(c) < 40 && qBlue(c) < 40; }

    std::unique_ptr<QWidget> window;
    vrml::BrowserWidget* widget = nullptr;
};

}  // namespace qvtest
