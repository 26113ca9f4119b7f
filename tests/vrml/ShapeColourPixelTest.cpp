// The colours shapes are drawn in: unlit white without a Material, lines and
// points in the emissive colour, and what is seen through transparent ones.
#include <gtest/gtest.h>

#include <QDir>

#include "PixelFixture.h"
#include "support/Images.h"

namespace {

class ShapeColourPixelTest : public qvtest::PixelFixture {
  protected:
    std::string scene(const std::string& name, const std::string& body) {
        return world(name, "Background { skyColor 0 0 0 } Viewpoint { position 0 0 6 }\n" + body);
    }
};

TEST_F(ShapeColourPixelTest, AShapeWithoutAMaterialIsUnlitWhite) {
    // No appearance, an empty one: white at full strength, with or without a headlight.
    for (const char* appearance : {"", "appearance Appearance {}"}) {
        ASSERT_TRUE(load(scene("plain.wrl", std::string("Shape { ") + appearance +
                                                " geometry Sphere { radius 2 } }")));
        for (short headlight : {1, 0}) {
            browser->setHeadlight(headlight);
            const QImage img = draw();
            for (QPoint p :
                 {QPoint(kSize / 2, kSize / 2), QPoint(kSize / 2 + 30, kSize / 2 + 30)}) {
                EXPECT_EQ(img.pixel(p), qRgb(255, 255, 255)) << appearance << " " << headlight;
            }
        }
    }
}

TEST_F(ShapeColourPixelTest, ATextureWithoutAMaterialShowsItsOwnColours) {
    dir.write("tex/olive.png", qvtest::pngBytes(qRgb(100, 150, 50)));
    ASSERT_TRUE(load(scene("tex.wrl", R"(Shape { appearance Appearance {
        texture ImageTexture { url "tex/olive.png" } } geometry Box { size 3 3 3 } })")));
    const QRgb c = centre();
    EXPECT_NEAR(qRed(c), 100, 3);
    EXPECT_NEAR(qGreen(c), 150, 3);
    EXPECT_NEAR(qBlue(c), 50, 3);
}

TEST_F(ShapeColourPixelTest, LinesAndPointsTakeTheEmissiveColourUnlit) {
    // A red frame of lines (blue diffuse must not show), white lines without
    // a material, green points; the headlight changes none of them.
    ASSERT_TRUE(load(scene("lines.wrl", R"(
Shape { appearance Appearance { material Material { emissiveColor 1 0 0 diffuseColor 0 0 1 } }
  geometry IndexedLineSet { coord Coordinate { point [-2 -1 0, 2 -1 0, 2 1 0, -2 1 0] } coordIndex [0 1 2 3 0] } }
Shape { geometry IndexedLineSet { coord Coordinate { point [-2 -1.5 0, 2 -1.5 0] } coordIndex [0 1] } }
Shape { appearance Appearance { material Material { emissiveColor 0 1 0 } }
  geometry PointSet { coord Coordinate { point [-1 1.5 0, 0 1.5 0, 1 1.5 0] } } }
)")));
    for (short headlight : {1, 0}) {
        browser->setHeadlight(headlight);
        const QImage img = draw();
        EXPECT_GT(countWhere(img, [](QRgb c) { return c == qRgb(255, 0, 0); }), 100);
        EXPECT_EQ(countWhere(img, [](QRgb c) { return qBlue(c) > 30 && qRed(c) < 200; }), 0);
        EXPECT_GT(countWhere(img, [](QRgb c) { return c == qRgb(255, 255, 255); }), 40);
        EXPECT_GT(countWhere(img, [](QRgb c) { return c == qRgb(0, 255, 0); }), 2);
    }
}

TEST_F(ShapeColourPixelTest, ShapesAfterAGlassBoxAreSeenThroughIt) {
    // The glass stands in front; one box behind it is listed before it, one after.
    ASSERT_TRUE(load(scene("glass.wrl", R"(
Transform { translation -1 0 -2 children Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 1 1 1 } } }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 transparency 0.75 } } geometry Box { size 4.5 3 0.2 } }
Transform { translation 1 0 -2 children Shape { appearance Appearance { material Material { diffuseColor 0 0 1 } } geometry Box { size 1 1 1 } } }
)")));
    const QImage img = draw();
    const QRgb before = img.pixel(kSize / 2 - 22, kSize / 2);
    const QRgb after = img.pixel(kSize / 2 + 22, kSize / 2);
    EXPECT_GT(qRed(before), qBlue(before) + 60);
    EXPECT_GT(qBlue(after), qRed(after) + 60);
}

}  // namespace
