// Where the camera stands and what its planes cut: the default Viewpoint,
// any field of view, worlds framed when nothing of them can be seen.
#include <gtest/gtest.h>

#include "PixelFixture.h"

namespace {

constexpr const char* kBlack = "Background { skyColor 0 0 0 }\n";

std::string redBox(const std::string& size) {
    return "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } "
           "geometry Box { size " +
           size + " } }\n";
}

class CameraPixelTest : public qvtest::PixelFixture {};

TEST_F(CameraPixelTest, AViewpointWithoutAPositionStandsAtZTen) {
    ASSERT_TRUE(load(world(
        "vp.wrl", std::string(kBlack) + "Viewpoint { description \"Here\" }\n" + redBox("2 2 2"))));
    EXPECT_FLOAT_EQ(browser->camera().posZ, 10.0f);
    const QImage img = draw();
    EXPECT_TRUE(reddish(img.pixel(kSize / 2, kSize / 2)));
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));
    // Written back, the position is still left to the default.
    const std::string saved = dir.file("saved.wrl");
    ASSERT_TRUE(browser->save(saved));
    EXPECT_EQ(qvtest::readFile(saved).find("position"), std::string::npos);
}

TEST_F(CameraPixelTest, ANarrowFieldOfViewIsTaken) {
    // At 10 m a 2 cm box fills 40 % of a view 0.005 rad wide.
    ASSERT_TRUE(load(world("narrow.wrl", std::string(kBlack) +
                                             "Viewpoint { position 0 0 10 fieldOfView 0.005 }\n" +
                                             redBox("0.02 0.02 0.02"))));
    const QImage img = draw();
    EXPECT_TRUE(reddish(img.pixel(kSize / 2, kSize / 2)));
    EXPECT_TRUE(reddish(img.pixel(kSize / 2 - 25, kSize / 2)));
    EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
}

TEST_F(CameraPixelTest, WorldsThatCannotBeSeenFromTheDefaultViewAreFramedWhole) {
    // A 4 cm model (the near plane must not cut it), one around the default
    // view, one whose front is right at it, one far away.
    for (const std::string& scene :
         {redBox("0.04 0.04 0.04"), redBox("40 40 40"),
          "Transform { translation 0 0 5 children " + redBox("4 4 10") + "}",
          "Transform { translation 300 0 0 children " + redBox("1 1 1") + "}"}) {
        ASSERT_TRUE(load(world("framed.wrl", kBlack + scene)));
        const QImage img = draw();
        EXPECT_TRUE(reddish(img.pixel(kSize / 2, kSize / 2))) << scene;
        EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0)) << scene;
    }
}

TEST_F(CameraPixelTest, AWorldSeenFromTheDefaultViewStaysThere) {
    ASSERT_TRUE(load(world("seen.wrl", kBlack + redBox("2 2 2"))));
    EXPECT_FLOAT_EQ(browser->camera().posZ, 10.0f);
    EXPECT_TRUE(reddish(centre()));
}

}  // namespace
