// The colours shapes are drawn in: unlit white without a Material, lines and
// points in the emissive colour, what is seen through transparent ones, and
// the material's colour where colours or normals are too few, and a colour
// for each face of an ElevationGrid.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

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

TEST_F(ShapeColourPixelTest, PointsWithoutAMaterialAreWhite) {
    for (const char* appearance : {"", "appearance Appearance {}"}) {
        ASSERT_TRUE(load(scene("points.wrl", std::string("Shape { ") + appearance +
                                                 " geometry PointSet { coord Coordinate { point "
                                                 "[-1 0 0, 0 0 0, 1 0 0] } } }")));
        EXPECT_GE(countWhere(draw(), [](QRgb c) { return c == qRgb(255, 255, 255); }), 3)
            << appearance;
    }
}

TEST_F(ShapeColourPixelTest, AnElevationGridTakesOneColourForEachFace) {
    // Four quads turned to face the viewer: red and green above, blue and
    // yellow below; unlit, so each exactly its colour.
    ASSERT_TRUE(load(scene("grid.wrl", R"(
Transform { translation -1 1 0 rotation 1 0 0 1.5708 children Shape { geometry ElevationGrid {
  xDimension 3 zDimension 3 height [ 0 0 0, 0 0 0, 0 0 0 ] colorPerVertex FALSE
  color Color { color [ 1 0 0, 0 1 0, 0 0 1, 1 1 0 ] } } } }
)")));
    const QImage img = draw();
    const int c = kSize / 2;
    const int q = 16;  // half a unit
    EXPECT_EQ(img.pixel(c - q, c - q), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(c + q, c - q), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(c - q, c + q), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(c + q, c + q), qRgb(255, 255, 0));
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

TEST_F(ShapeColourPixelTest, TooFewColoursOrNormalsAreLetGoAndTheShapeIsDrawn) {
    // Left to right, red unit squares: two normals for four points, two blue
    // colours for four points, a one-entry normalIndex, an ElevationGrid with
    // one blue colour for four heights (turned to face the viewer). Above
    // them a white face set names a point it lacks and stays out.
    const std::string square =
        "coord Coordinate { point [ -0.5 -0.5 0, 0.5 -0.5 0, 0.5 0.5 0, "
        "-0.5 0.5 0 ] } coordIndex [ 0 1 2 3 -1 ] ";
    const auto red = [](const std::string& place, const std::string& geometry) {
        return "Transform { " + place +
               " children Shape { appearance Appearance { material Material { diffuseColor 1 0 "
               "0 } } geometry " +
               geometry + " } }\n";
    };
    ASSERT_TRUE(load(
        scene("few.wrl",
              red("translation -1.8 0 0", "DEF FewNormals IndexedFaceSet { " + square +
                                              "normal Normal { vector [ 0 0 1, 0 0 1 ] } }") +
                  red("translation -0.6 0 0", "DEF FewColours IndexedFaceSet { " + square +
                                                  "color Color { color [ 0 0 1, 0 0 1 ] } }") +
                  red("translation 0.6 0 0",
                      "IndexedFaceSet { " + square +
                          "normalIndex [ 0 ] normal Normal { vector [ 0 0 1 ] } }") +
                  red("translation 1.3 0.5 0 rotation 1 0 0 1.5708",
                      "DEF FewRows ElevationGrid { xDimension 2 zDimension 2 height [ 0 0 0 0 ] "
                      "color Color { color [ 0 0 1 ] } }") +
                  "Shape { geometry IndexedFaceSet { coord Coordinate { point [ -2 1.2 0, 2 1.2 0, "
                  "2 1.8 0 ] } coordIndex [ 0 1 5 -1 ] } }\n")));
    const QImage img = draw();
    const double pixelsPerUnit = (kSize / 2) / std::tan(0.785398 / 2) / 6;
    for (double x : {-1.8, -0.6, 0.6, 1.8}) {
        const QRgb c = img.pixel(kSize / 2 + static_cast<int>(x * pixelsPerUnit), kSize / 2);
        EXPECT_TRUE(reddish(c)) << x << ": " << std::hex << c;
    }
    EXPECT_EQ(countWhere(img, [](QRgb c) { return qBlue(c) > 40; }), 0);
    EXPECT_TRUE(warned("IndexedFaceSet FewNormals: its normals do not cover its faces"));
    EXPECT_TRUE(warned("IndexedFaceSet FewColours: its colours do not cover its faces"));
    EXPECT_TRUE(warned("ElevationGrid FewRows: its colours do not cover its rows"));
}

}  // namespace
