// How lights reach what they light: a DirectionalLight its whole parent
// group and nothing else.
#include <gtest/gtest.h>

#include "PixelFixture.h"

namespace {

constexpr const char* kDark = R"(
Background { skyColor 0 0 0 }
NavigationInfo { headlight FALSE }
Viewpoint { position 0 0 8 }
)";

std::string whiteBox(const std::string& at, const std::string& size = "2 2 2") {
    return "Transform { translation " + at +
           " children Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } "
           "geometry Box { size " +
           size + " } } }\n";
}

class LightPixelTest : public qvtest::PixelFixture {};

TEST_F(LightPixelTest, ADirectionalLightLightsItsWholeGroupOnce) {
    // Half-strength red: the box before the light and the one after it alike,
    // the box outside the group not at all.
    ASSERT_TRUE(load(
        world("scope.wrl", std::string(kDark) + "Group { children [\n" + whiteBox("-1.5 0 0") +
                               "DirectionalLight { direction 0 0 -1 color 1 0 0 "
                               "intensity 0.5 }\n" +
                               whiteBox("1.5 0 0") + "] }\n" + whiteBox("0 -2.3 0", "2 1 1"))));
    const QImage img = draw();
    const QRgb before = img.pixel(kSize / 2 - 22, kSize / 2);
    const QRgb after = img.pixel(kSize / 2 + 22, kSize / 2);
    for (QRgb lit : {before, after}) {
        EXPECT_NEAR(qRed(lit), 138, 12);
        EXPECT_LT(qGreen(lit), 20);
    }
    EXPECT_LT(qRed(img.pixel(kSize / 2, kSize / 2 + 40)), 20);
}

TEST_F(LightPixelTest, TopLevelLightsLightTheirFileOnly) {
    // The world's light after everything lights all of it, an Inline's own
    // light only what the Inline holds.
    dir.write("lit.wrl", "#VRML V2.0 utf8\n" + whiteBox("0 0 0") +
                             "DirectionalLight { direction 0 0 -1 color 1 0 0 }\n");
    ASSERT_TRUE(load(world("top.wrl", std::string(kDark) + whiteBox("-1.5 0 0") +
                                          "Transform { translation 1.5 0 0 children Inline { url "
                                          "\"lit.wrl\" } }\n"
                                          "DirectionalLight { direction 0 0 -1 color 0 1 0 }\n")));
    const QImage img = draw();
    const QRgb plain = img.pixel(kSize / 2 - 22, kSize / 2);
    const QRgb inlined = img.pixel(kSize / 2 + 22, kSize / 2);
    EXPECT_LT(qRed(plain), 20);
    EXPECT_GT(qGreen(plain), 200);
    EXPECT_GT(qRed(inlined), 200);
    EXPECT_GT(qGreen(inlined), 200);
}

TEST_F(LightPixelTest, ALightNearTheMiddleOfALargeFloorLightsItThere) {
    // The floor's corners are far from the light: lit only at its corners it
    // would be dark all over. A world without such lights comes first, as
    // when the user goes from one world to the next.
    ASSERT_TRUE(load(world("before.wrl", std::string(kDark) + whiteBox("0 0 0") +
                                             "DirectionalLight { direction 0 0 -1 }\n")));
    draw();
    for (const char* light : {"PointLight { location 0 1 0 radius 50 }",
                              "SpotLight { location 0 1 0 direction 0 -1 0 radius 50 "
                              "cutOffAngle 1.2 beamWidth 1.0 }"}) {
        ASSERT_TRUE(load(world("floor.wrl", std::string(R"(
Background { skyColor 0 0 0 }
NavigationInfo { headlight FALSE }
Viewpoint { position 0 8 12 orientation 1 0 0 -0.6 }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } }
  geometry IndexedFaceSet { coord Coordinate { point [-10 0 -10, 10 0 -10, 10 0 10, -10 0 10] }
                            coordIndex [3 2 1 0 -1] } }
)") + light)));
        const QImage img = draw();
        // Straight below the light the floor is near white, far off it is dim.
        const QPoint below(kSize / 2, kSize / 2);
        EXPECT_GT(qGray(img.pixel(below)), 200) << light;
        EXPECT_LT(qGray(img.pixel(kSize / 2, kSize - 5)), 150) << light;
    }
}

TEST_F(LightPixelTest, FogVertexColoursAndUnlitShapesStillDraw) {
    // A white box 10 m off in red fog of 20 m: half way to the fog's colour.
    ASSERT_TRUE(load(world("fog.wrl", R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 10 }
Fog { color 1 0 0 visibilityRange 20 }
Shape { appearance Appearance { material Material { diffuseColor 0 0 1 } } geometry Box { size 4 4 0.1 } }
Transform { translation 0 -3 0 children Shape { geometry IndexedFaceSet {
  coord Coordinate { point [-2 -0.5 0, 2 -0.5 0, 2 0.5 0, -2 0.5 0] } coordIndex [0 1 2 3 -1]
  color Color { color [0 1 0] } colorPerVertex FALSE } } }
)")));
    const QImage img = draw();
    const QRgb fogged = img.pixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(qRed(fogged), 128, 25);
    EXPECT_GT(qBlue(fogged), 80);
    // The green face (a colour of its own, no material: unlit) half in the fog too.
    const QRgb coloured = img.pixel(kSize / 2, kSize / 2 + 58);
    EXPECT_NEAR(qGreen(coloured), 128, 25);
    EXPECT_NEAR(qRed(coloured), 128, 25);
    EXPECT_LT(qBlue(coloured), 20);
}

}  // namespace
