// What the browser draws: colours of a known world, the render modes, the
// headlight and the bound Background, read back from the widget's pixels.
#include <gtest/gtest.h>

#include <QDir>

#include "PixelFixture.h"

namespace {

constexpr const char* kRedBox = R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 6 }
Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 2 2 2 } }
)";

class BrowserPixelTest : public qvtest::PixelFixture {};

TEST_F(BrowserPixelTest, DrawsTheWorldsColours) {
    ASSERT_TRUE(load(world("red.wrl", kRedBox)));
    const QImage img = draw();
    const QRgb centre = img.pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qRed(centre), 150);
    EXPECT_LT(qGreen(centre), 30);
    EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
}

TEST_F(BrowserPixelTest, ImageTexturesShowOnTheirShapes) {
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(blue.save(QString::fromStdString(dir.file("tex/blue.png"))) ||
                (QDir().mkpath(QString::fromStdString(dir.file("tex"))) &&
                 blue.save(QString::fromStdString(dir.file("tex/blue.png")))));
    ASSERT_TRUE(load(world("textured.wrl", R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 6 }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } texture ImageTexture { url "tex/blue.png" } }
        geometry Box { size 2 2 2 } }
)")));
    const QRgb centre = draw().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qBlue(centre), 150);
    EXPECT_LT(qRed(centre), 40);
    // A full-colour texture takes the place of the material's diffuse colour.
    ASSERT_TRUE(load(world("dark.wrl", R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 6 }
Shape { appearance Appearance { material Material { diffuseColor 0.1 0.1 0.1 } texture ImageTexture { url "tex/blue.png" } }
        geometry Box { size 2 2 2 } }
)")));
    EXPECT_GT(qBlue(draw().pixel(kSize / 2, kSize / 2)), 150);
}

TEST_F(BrowserPixelTest, RenderModesChangeThePicture) {
    // A primitive and a face set: both must follow the mode.
    ASSERT_TRUE(load(world("red.wrl", std::string(kRedBox) + R"(
Transform { translation 0 -2 0 children Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } }
  geometry IndexedFaceSet { coord Coordinate { point [-1 -0.5 0, 1 -0.5 0, 1 0.5 0, -1 0.5 0] } coordIndex [0 1 2 3 -1] } } }
)")));
    const int filled = countWhere(draw(), reddish);
    browser->setRenderMode("Wireframe");
    const int lines = countWhere(draw(), reddish);
    browser->setRenderMode("Vertices");
    const int points = countWhere(draw(), reddish);
    EXPECT_GT(filled, 1000);
    EXPECT_LT(lines, filled / 3);
    EXPECT_GT(lines, 20);
    EXPECT_LT(points, lines);
    EXPECT_GT(points, 0);
}

TEST_F(BrowserPixelTest, FlatShadingDiffersFromGouraudOnACurvedShape) {
    ASSERT_TRUE(load(world("ball.wrl",
                           "Viewpoint { position 0 0 4 } Shape { appearance Appearance "
                           "{ material Material { diffuseColor 1 1 1 } } geometry Sphere {} }")));
    const QImage smooth = draw();
    browser->setRenderMode("Flat");
    const QImage flat = draw();
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            differing += std::abs(qRed(smooth.pixel(x, y)) - qRed(flat.pixel(x, y))) > 6 ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 200);
}

TEST_F(BrowserPixelTest, HeadlightLightsTheWorld) {
    ASSERT_TRUE(load(world("red.wrl", kRedBox)));
    const int lit = qRed(draw().pixel(kSize / 2, kSize / 2));
    browser->setHeadlight(0);
    const int dark = qRed(draw().pixel(kSize / 2, kSize / 2));
    EXPECT_GT(lit, dark + 60);
}

TEST_F(BrowserPixelTest, OnlyTheBoundBackgroundDrawsAndSetBindSwitchesIt) {
    ASSERT_TRUE(load(world("bg.wrl", R"(
DEF Green Background { skyColor 0 1 0 }
DEF Blue Background { skyColor 0 0 1 }
Shape { geometry Box { size 0.1 0.1 0.1 } }
)")));
    QRgb corner = draw().pixel(3, 3);
    EXPECT_GT(qGreen(corner), 200);
    EXPECT_LT(qBlue(corner), 30);
    // An added Background bound through a route from a sensor that starts now.
    const auto start = browser->createFromString(
        "DEF Go TimeSensor { loop TRUE } DEF B2 Background { skyColor 1 0 1 } "
        "ROUTE Go.isActive TO B2.set_bind");
    browser->addNode(start);
    ASSERT_TRUE(qvtest::waitUntil([&] { return qRed(draw().pixel(3, 3)) > 200; }, 3000));
    corner = draw().pixel(3, 3);
    EXPECT_GT(qBlue(corner), 200);
    EXPECT_LT(qGreen(corner), 30);
    browser->removeNode(start);  // unbinding it brings the first one back
    EXPECT_TRUE(qvtest::waitUntil([&] { return qGreen(draw().pixel(3, 3)) > 200; }, 3000));
}

TEST_F(BrowserPixelTest, AVisibilitySensorAroundTheViewerBindsItsBackground) {
    ASSERT_TRUE(load(world("vis.wrl",
                           "Background { skyColor 0 1 0 } Viewpoint { position 0 0 6 } "
                           "Shape { geometry Box { size 0.2 0.2 0.2 } }")));
    EXPECT_GT(qGreen(draw().pixel(3, 3)), 200);
    const auto sky = browser->createFromString(
        "DEF B23 Background { skyColor 1 0 1 } "
        "DEF VS VisibilitySensor { center 0 0 6 enabled TRUE size 100 100 100 }"
        "ROUTE VS.isActive TO B23.set_bind");
    browser->addNode(sky);
    EXPECT_TRUE(qvtest::waitUntil([&] { return qBlue(draw().pixel(3, 3)) > 200; }, 3000));
}

}  // namespace
