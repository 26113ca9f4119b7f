// The bound Background seen through the world's camera: its colour bands and
// images where the field of view and the window's shape put them, turned
// with the Background's parents; what it draws leaves the colours of the
// shapes after it alone.
#include <gtest/gtest.h>

#include <cmath>

#include "PixelFixture.h"
#include "support/Images.h"

namespace {

// Red above 15.5 degrees of elevation, blue below down to the horizon, green ground.
constexpr const char* kBands = R"(
Background { skyColor [1 0 0, 1 0 0, 0 0 1, 0 0 1] skyAngle [1.3, 1.3001, 3.14]
             groundColor [0 0.5 0, 0 0.5 0] groundAngle [1.5707] }
)";
constexpr double kBoundaryElevation = 1.5708 - 1.30005;

class BackgroundPixelTest : public qvtest::PixelFixture {
  protected:
    void writeFaces() {
        const std::pair<const char*, QRgb> faces[] = {
            {"front", qRgb(255, 0, 0)},   {"back", qRgb(0, 255, 255)},
            {"left", qRgb(0, 255, 0)},    {"right", qRgb(0, 0, 255)},
            {"top", qRgb(255, 255, 255)}, {"bottom", qRgb(255, 255, 0)}};
        for (const auto& [name, colour] : faces) {
            dir.write(std::string("sky/") + name + ".png", qvtest::pngBytes(colour));
        }
    }

    static constexpr const char* kFaces =
        R"(frontUrl "sky/front.png" backUrl "sky/back.png" leftUrl "sky/left.png"
           rightUrl "sky/right.png" topUrl "sky/top.png" bottomUrl "sky/bottom.png")";
};

TEST_F(BackgroundPixelTest, BandsStandWhereTheCamerasFieldOfViewPutsThem) {
    struct Case {
        int width, height;
        double fieldOfView;
    };
    for (const Case& c : {Case{160, 160, 0.785398}, Case{160, 160, 1.5708},
                          Case{100, 160, 0.785398}, Case{160, 100, 0.785398}}) {
        resizeView(c.width, c.height);
        ASSERT_TRUE(
            load(world("bands.wrl", std::string(kBands) + "Viewpoint { position 0 0 0 " +
                                        "fieldOfView " + std::to_string(c.fieldOfView) + " }")));
        // The field of view spans the smaller side of the window.
        const double half = std::tan(c.fieldOfView / 2) * c.height / std::min(c.width, c.height);
        const double boundary =
            c.height / 2.0 - std::tan(kBoundaryElevation) / half * (c.height / 2.0);
        const QImage img = draw();
        const int x = c.width / 2;
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                  " at " + std::to_string(c.fieldOfView);
        EXPECT_TRUE(reddish(img.pixel(x, static_cast<int>(boundary) - 5))) << where;
        EXPECT_EQ(img.pixel(x, static_cast<int>(boundary) + 5), qRgb(0, 0, 255)) << where;
        EXPECT_EQ(img.pixel(x, c.height / 2 - 3), qRgb(0, 0, 255)) << where;
        EXPECT_EQ(img.pixel(x, c.height / 2 + 3), qRgb(0, 128, 0)) << where;
    }
}

TEST_F(BackgroundPixelTest, ImagesFillTheirFacesOfTheCube) {
    writeFaces();
    // Seen 1.8 rad high, the front face spans 0.795 of the half height each way.
    ASSERT_TRUE(load(world("faces.wrl", std::string("Background { ") + kFaces +
                                            " }\nViewpoint { position 0 0 0 fieldOfView 1.8 }")));
    const QImage img = draw();
    const int half = kSize / 2;
    const int edge = static_cast<int>(0.795 * half);
    EXPECT_EQ(img.pixel(half, half - edge + 4), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(half, half - edge - 4), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(half, half + edge + 4), qRgb(255, 255, 0));
    EXPECT_EQ(img.pixel(half - edge - 4, half), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(half + edge + 4, half), qRgb(0, 0, 255));
}

TEST_F(BackgroundPixelTest, ABackgroundTurnsWithItsParents) {
    writeFaces();
    // Turned a quarter to the left, the right face stands ahead.
    ASSERT_TRUE(load(world("turned.wrl", std::string("Transform { rotation 0 1 0 1.5708 children "
                                                     "Background { ") +
                                             kFaces + " } }\nViewpoint { position 0 0 0 }")));
    EXPECT_EQ(centre(), qRgb(0, 0, 255));
}

}  // namespace

TEST_F(BackgroundPixelTest, ShapesUnderABackgroundKeepTheirOwnColourAfterAGlassOfTheWorldBefore) {
    // The glass box is the last thing the first world draws; the next
    // world's white box, lit head on, must not take its blue tint.
    ASSERT_TRUE(load(world("glass.wrl", R"(
Viewpoint { position 0 0 5 }
Shape { appearance Appearance { material Material { diffuseColor 0.3 0.6 1 transparency 0.4 } }
        geometry Box {} }
)")));
    draw();
    ASSERT_TRUE(load(world("white.wrl", R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 5 }
Shape { appearance Appearance { material Material { diffuseColor 1 1 1 } } geometry Box {} }
)")));
    const QRgb got = centre();
    EXPECT_GT(qRed(got), 230);
    EXPECT_GT(qGreen(got), 230);
}
