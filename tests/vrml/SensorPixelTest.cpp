// ProximitySensors see the viewer: a head-up display that follows the camera,
// a sensor that says when the viewer comes in and goes out.
#include <gtest/gtest.h>

#include "PixelFixture.h"

namespace {

// A red box three metres ahead of wherever the viewer is, turned as it is.
constexpr const char* kHud = R"(
Background { skyColor 0 0 0 }
Viewpoint { position 20 0 10 }
DEF PS ProximitySensor { size 1000 1000 1000 }
DEF HUD Transform { children Transform { translation 0 0 -3 children Shape {
  appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry Box { size 0.5 0.5 0.5 } } } }
ROUTE PS.position_changed TO HUD.set_translation
ROUTE PS.orientation_changed TO HUD.set_rotation
Shape { geometry Box { size 0.1 0.1 0.1 } }
)";

class SensorPixelTest : public qvtest::PixelFixture {};

TEST_F(SensorPixelTest, AHeadUpDisplayFollowsTheViewerFromTheStart) {
    ASSERT_TRUE(load(world("hud.wrl", kHud)));
    EXPECT_TRUE(reddish(centre()));
    // Elsewhere and turned a quarter to the right: still ahead.
    browser->setCamera(vrml::ViewRecord{-40, 5, 30, 0, 1, 0, -1.5708f});
    EXPECT_TRUE(qvtest::waitUntil([&] { return reddish(centre()); }, 3000));
}

TEST_F(SensorPixelTest, ASensorTellsWhenTheViewerComesInAndGoesOut) {
    // Inside the 4 m box around the origin the red sky is bound.
    ASSERT_TRUE(load(world("enter.wrl", R"(
Background { skyColor 0 0 0 }
DEF Inside Background { skyColor 1 0 0 }
Viewpoint { position 0 0 10 }
DEF PS ProximitySensor { size 4 4 4 }
ROUTE PS.isActive TO Inside.set_bind
Shape { geometry Box { size 0.1 0.1 0.1 } }
)")));
    EXPECT_EQ(draw().pixel(3, 3), qRgb(0, 0, 0));
    browser->setCamera(vrml::ViewRecord{0, 0, 1, 0, 0, 1, 0});
    EXPECT_TRUE(qvtest::waitUntil([&] { return draw().pixel(3, 3) == qRgb(255, 0, 0); }, 3000));
    browser->setCamera(vrml::ViewRecord{0, 0, 10, 0, 0, 1, 0});
    EXPECT_TRUE(qvtest::waitUntil([&] { return draw().pixel(3, 3) == qRgb(0, 0, 0); }, 3000));
}

}  // namespace
