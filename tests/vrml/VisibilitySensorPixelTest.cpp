// VisibilitySensors see their box come into the camera's view and leave it:
// the red sky is bound while the sensor VS is active.
#include <gtest/gtest.h>

#include <Inventor/VRMLnodes/SoVRMLVisibilitySensor.h>

#include "PixelFixture.h"

namespace {

constexpr const char* kSkies = R"(
Background { skyColor 0 0 0 }
DEF Seen Background { skyColor 1 0 0 }
ROUTE VS.isActive TO Seen.set_bind
Shape { geometry Box { size 0.1 0.1 0.1 } }
)";

class VisibilitySensorPixelTest : public qvtest::PixelFixture {
  protected:
    bool loadWithSensor(const std::string& name, const std::string& sensor) {
        return load(world(name, sensor + kSkies));
    }
    bool redSky() { return draw().pixel(3, 3) == qRgb(255, 0, 0); }
    bool blackSky() { return draw().pixel(3, 3) == qRgb(0, 0, 0); }
    static SoVRMLVisibilitySensor* sensor() {
        return static_cast<SoVRMLVisibilitySensor*>(SoNode::getByName("VS"));
    }
};

TEST_F(VisibilitySensorPixelTest, TheFirstFrameShowsWhatTheSensorsSeeWhereTheyStand) {
    const struct {
        const char* what;
        const char* sensor;
        bool seen;
        bool routed = true;  // the world's ROUTE reaches it (not inside a PROTO or an Inline)
    } cases[] = {
        {"ahead", "DEF VS VisibilitySensor { center 0 0 -10 size 1 1 1 }", true},
        {"behind the viewer", "DEF VS VisibilitySensor { center 0 0 10 size 1 1 1 }", false},
        {"beside the view", "DEF VS VisibilitySensor { center 30 0 -10 size 1 1 1 }", false},
        {"around the viewer", "DEF VS VisibilitySensor { size 100 100 100 }", true},
        {"of no size", "DEF VS VisibilitySensor { center 0 0 -10 }", false},
        {"disabled", "DEF VS VisibilitySensor { center 0 0 -10 size 1 1 1 enabled FALSE }", false},
        {"behind, under a Transform that turns it to the front",
         "Transform { rotation 0 1 0 3.14159 children DEF VS VisibilitySensor {"
         " center 0 0 10 size 1 1 1 } }",
         true},
        {"ahead, under a Transform that moves it behind",
         "Transform { translation 0 0 30 children DEF VS VisibilitySensor {"
         " center 0 0 -10 size 1 1 1 } }",
         false},
        {"used twice, behind and ahead",
         "DEF Back Transform { translation 0 0 10 children DEF VS VisibilitySensor {"
         " size 1 1 1 } } Transform { rotation 0 1 0 3.14159 children USE Back }",
         true},
        {"inside a PROTO, placed ahead",
         "PROTO Seer [ field SFVec3f at 0 0 0 ] { Transform { translation IS at children"
         " DEF VS VisibilitySensor { size 1 1 1 } } } Seer { at 0 0 -10 }",
         true, false},
        {"inside an Inline, placed ahead",
         "Transform { translation 0 0 -10 children Inline { url \"inner.wrl\" } }", true, false},
        {"inside an Inline, moved behind by a Transform in it",
         "Transform { translation 0 0 -10 children Inline { url \"behind.wrl\" } }", false, false},
        {"beyond the visibility limit",
         "NavigationInfo { visibilityLimit 5 } "
         "DEF VS VisibilitySensor { center 0 0 -10 size 1 1 1 }",
         false},
    };
    world("inner.wrl", "DEF VS VisibilitySensor { size 1 1 1 }");
    world("behind.wrl",
          "Transform { translation 0 0 20 children DEF VS VisibilitySensor { size 1 1 1 } }");
    int i = 0;
    for (const auto& c : cases) {
        const std::string vp = "Viewpoint { position 0 0 0 } ";
        ASSERT_TRUE(loadWithSensor("seen" + std::to_string(i++) + ".wrl", vp + c.sensor)) << c.what;
        EXPECT_EQ(redSky(), c.seen && c.routed) << c.what;
        ASSERT_NE(sensor(), nullptr) << c.what;
        EXPECT_EQ(sensor()->isActive.getValue() != FALSE, c.seen) << c.what;
    }
}

TEST_F(VisibilitySensorPixelTest, TurningTheViewerAwayAndBackSendsExitAndEnter) {
    ASSERT_TRUE(loadWithSensor("turn.wrl",
                               "Viewpoint { position 0 0 0 } "
                               "DEF VS VisibilitySensor { center 0 0 -10 size 1 1 1 }"));
    ASSERT_TRUE(redSky());
    const double entered = sensor()->enterTime.getValue().getValue();
    EXPECT_GT(entered, 0);
    browser->setCamera(vrml::ViewRecord{0, 0, 0, 0, 1, 0, 3.14159f});
    ASSERT_TRUE(qvtest::waitUntil([&] { return blackSky(); }, 3000));
    const double left = sensor()->exitTime.getValue().getValue();
    EXPECT_GE(left, entered);
    // A quarter turn leaves it at the edge of a square view: still out.
    browser->setCamera(vrml::ViewRecord{0, 0, 0, 0, 1, 0, 1.5708f});
    EXPECT_TRUE(blackSky());
    browser->setCamera(vrml::ViewRecord{0, 0, 0, 0, 1, 0, 0});
    ASSERT_TRUE(qvtest::waitUntil([&] { return redSky(); }, 3000));
    EXPECT_GE(sensor()->enterTime.getValue().getValue(), left);
    EXPECT_EQ(sensor()->exitTime.getValue().getValue(), left);
}

TEST_F(VisibilitySensorPixelTest, ASensorDisabledOrRemovedWhileActiveLeaves) {
    ASSERT_TRUE(load(world("off.wrl", R"(
Viewpoint { position 0 0 0 }
DEF Seen Background { skyColor 1 0 0 }
Shape { geometry Box { size 0.1 0.1 0.1 } }
)")));
    ASSERT_TRUE(redSky());  // the only Background
    const auto added = browser->createFromString(
        "Background { skyColor 0 0 0 } DEF VS VisibilitySensor { center 0 0 -10 size 1 1 1 } "
        "DEF Gone Background { skyColor 0 0 1 } ROUTE VS.isActive TO Gone.set_bind");
    browser->addNode(added);
    ASSERT_TRUE(qvtest::waitUntil([&] { return draw().pixel(3, 3) == qRgb(0, 0, 255); }, 3000));
    sensor()->enabled.setValue(FALSE);
    EXPECT_TRUE(qvtest::waitUntil([&] { return sensor()->isActive.getValue() == FALSE; }, 3000));
    EXPECT_GE(sensor()->exitTime.getValue().getValue(), sensor()->enterTime.getValue().getValue());
    sensor()->enabled.setValue(TRUE);
    ASSERT_TRUE(qvtest::waitUntil([&] { return sensor()->isActive.getValue() != FALSE; }, 3000));

    SoVRMLVisibilitySensor* held = sensor();
    held->ref();
    browser->removeNode(added);
    EXPECT_EQ(held->isActive.getValue(), FALSE);
    held->unref();
}

TEST_F(VisibilitySensorPixelTest, AScriptAnsweringTheSensorColoursTheBox) {
    // A box that turns blue when it is seen, red when it is not.
    ASSERT_TRUE(load(world("script.wrl", R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 0 }
Transform { translation 0 0 -3 children [
  Shape { appearance Appearance { material DEF Mat Material { diffuseColor 0 0 0 } }
          geometry Box { size 2 2 2 } }
  DEF VS VisibilitySensor { size 2 2 2 } ] }
DEF SC Script {
  eventIn SFBool seen
  eventOut SFColor color
  url "javascript: function seen(v) { color = v ? new SFColor(0, 0, 1) : new SFColor(1, 0, 0); }"
}
ROUTE VS.isActive TO SC.seen
ROUTE SC.color TO Mat.diffuseColor
)")));
    const QRgb seen = draw().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qBlue(seen), 100);
    EXPECT_LT(qRed(seen), 30);
}

TEST_F(VisibilitySensorPixelTest, ASensorMultipliedThroughNestedUsesIsStillSeen) {
    // Each level uses the one below twice: 2^16 places for one sensor, more
    // than are looked at (the loader refuses worlds of more than a million
    // nodes once expanded).
    std::string text =
        "Viewpoint { position 0 0 0 } DEF L0 Transform { translation 0 0 -10 "
        "children DEF VS VisibilitySensor { size 1 1 1 } }\n";
    for (int i = 1; i <= 16; ++i) {
        const std::string below = "L" + std::to_string(i - 1);
        text += "DEF L" + std::to_string(i) + " Group { children [ USE " + below + " USE " + below +
                " ] }\n";
    }
    ASSERT_TRUE(loadWithSensor("doubled.wrl", text));
    EXPECT_TRUE(redSky());
}

}  // namespace
