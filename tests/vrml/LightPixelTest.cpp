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

}  // namespace
