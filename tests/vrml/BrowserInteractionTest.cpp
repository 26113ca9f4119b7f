// The pointer and the keys without a window: links, touch sensors,
// navigation, and the avatar that follows the camera.
#include <Inventor/SbRotation.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/VRMLnodes/SoVRMLMaterial.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoNode.h>
#include <gtest/gtest.h>

#include <cmath>

#include "BrowserFixture.h"

using Kind = vrml::BrowserEvent::Kind;

namespace {

constexpr int kSize = 200;
const QPoint kCentre(kSize / 2, kSize / 2);
const QPoint kCorner(3, 3);

class BrowserInteractionTest : public qvtest::BrowserFixture {
  protected:
    void SetUp() override {
        BrowserFixture::SetUp();
        browser->setViewportSize(kSize, kSize);
    }

    void click(QPoint at) {
        browser->mousePress(at, vrml::MouseButton::Left, Qt::NoModifier);
        browser->mouseRelease(at, vrml::MouseButton::Left, Qt::NoModifier);
    }

    void drag(QPoint from, QPoint to, Qt::MouseButtons buttons = Qt::LeftButton) {
        browser->mousePress(from, vrml::MouseButton::Left, Qt::NoModifier);
        for (int i = 1; i <= 10; ++i) {
            browser->mouseMove(from + (to - from) * i / 10, buttons, Qt::NoModifier);
        }
        browser->mouseRelease(to, vrml::MouseButton::Left, Qt::NoModifier);
    }
};

TEST_F(BrowserInteractionTest, AClickOnAnAnchorFollowsItsLinkAndHoverShowsIt) {
    const std::string target = world("target.wrl", "Viewpoint { description \"Arrived\" }");
    ASSERT_TRUE(load(world("links.wrl", R"(
Viewpoint { position 0 0 5 }
Anchor { url "target.wrl" description "Go on" children Shape { geometry Box { size 2 2 2 } } }
)")));
    browser->mouseMove(kCentre, Qt::NoButton, Qt::NoModifier);
    ASSERT_NE(last(Kind::LinkHover), nullptr);
    EXPECT_NE(last(Kind::LinkHover)->url.find("Go on"), std::string::npos);
    EXPECT_TRUE(browser->isOverLink());
    browser->mouseMove(kCorner, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(last(Kind::LinkHover)->url, "");
    click(kCorner);  // beside the link: nothing
    EXPECT_FALSE(browser->isLoading());
    click(kCentre);
    ASSERT_TRUE(qvtest::waitUntil([&] { return browser->url() == target && !browser->isBusy(); }));
    EXPECT_EQ(browser->viewpointName(), "Arrived");
}

TEST_F(BrowserInteractionTest, AnAnchorToANamedViewpointBindsIt) {
    ASSERT_TRUE(load(world("here.wrl", R"(
DEF Front Viewpoint { position 0 0 5 description "Front" }
DEF Side Viewpoint { position 9 0 0 orientation 0 1 0 1.5708 description "Side" }
Anchor { url "#Side" children Shape { geometry Box { size 2 2 2 } } }
)")));
    const std::string here = browser->url();
    click(kCentre);
    EXPECT_EQ(browser->viewpointName(), "Side");
    EXPECT_EQ(browser->url(), here);
    EXPECT_TRUE(
        qvtest::waitUntil([&] { return std::fabs(browser->camera().posX - 9.0f) < 1e-3f; }));
}

TEST_F(BrowserInteractionTest, ATouchSensorGetsTheClickAndDrivesItsRoutes) {
    ASSERT_TRUE(load(world("touch.wrl", R"(
Viewpoint { position 0 0 5 }
Group { children [
  DEF Touch TouchSensor {}
  Shape { appearance Appearance { material DEF Mat Material { diffuseColor 1 0 0 } } geometry Box { size 2 2 2 } }
] }
DEF Toggle ColorInterpolator { key [0 1] keyValue [0 0 1, 0 0 1] }
DEF Clock TimeSensor { cycleInterval 0.1 }
ROUTE Touch.touchTime TO Clock.startTime
ROUTE Clock.fraction_changed TO Toggle.set_fraction
ROUTE Toggle.value_changed TO Mat.diffuseColor
)")));
    const vrml::ViewRecord before = browser->camera();
    auto* mat = static_cast<SoVRMLMaterial*>(SoNode::getByName("Mat"));
    ASSERT_NE(mat, nullptr);
    browser->mousePress(kCentre, vrml::MouseButton::Left, Qt::NoModifier);
    browser->mouseMove(kCentre + QPoint(30, 0), Qt::LeftButton, Qt::NoModifier);  // no orbit
    browser->mouseRelease(kCentre, vrml::MouseButton::Left, Qt::NoModifier);
    EXPECT_TRUE(qvtest::waitUntil([&] { return mat->diffuseColor.getValue()[2] > 0.9f; }, 3000));
    EXPECT_EQ(browser->camera().posX, before.posX);
}

TEST_F(BrowserInteractionTest, NavigationMovesTheCameraByTheWorldsType) {
    ASSERT_TRUE(load(world(
        "nav.wrl", "NavigationInfo { type \"EXAMINE\" } Shape { geometry Box { size 4 4 4 } }")));
    const vrml::ViewRecord start = browser->camera();
    drag(kCentre, kCentre + QPoint(60, 0));
    const vrml::ViewRecord orbited = browser->camera();
    EXPECT_GT(std::fabs(orbited.posX - start.posX), 1.0f);
    // Orbiting keeps the distance to the world's centre.
    const float d0 = std::hypot(start.posX, start.posY, start.posZ);
    const float d1 = std::hypot(orbited.posX, orbited.posY, orbited.posZ);
    EXPECT_NEAR(d0, d1, 1e-3f);
    browser->wheel(kCentre, 120);
    EXPECT_LT(std::hypot(browser->camera().posX, browser->camera().posY, browser->camera().posZ),
              d1);

    browser->setNavigationType("WALK");
    browser->setCamera(vrml::ViewRecord{0, 1.6f, 10, 0, 0, 1, 0});
    EXPECT_TRUE(browser->keyPress(Qt::Key_Up, Qt::NoModifier));
    EXPECT_LT(browser->camera().posZ, 10.0f);
    EXPECT_FLOAT_EQ(browser->camera().posY, 1.6f);  // walking stays on the level
    EXPECT_FALSE(browser->keyPress(Qt::Key_F5, Qt::NoModifier));

    browser->setNavigationType("NONE");
    const vrml::ViewRecord still = browser->camera();
    drag(kCentre, kCentre + QPoint(60, 40));
    EXPECT_FALSE(browser->keyPress(Qt::Key_Up, Qt::NoModifier));
    EXPECT_EQ(browser->camera().posZ, still.posZ);
}

// The camera never rolls: its right-hand axis stays level, whatever the drag.
TEST_F(BrowserInteractionTest, DraggingNeverRollsTheCamera) {
    ASSERT_TRUE(load(world("level.wrl", "Shape { geometry Box { size 4 4 4 } }")));
    for (const char* type : {"EXAMINE", "WALK", "FLY"}) {
        browser->setNavigationType(type);
        browser->setCamera(vrml::ViewRecord{0, 1.6f, 10, 0, 0, 1, 0});
        drag(kCentre, kCentre + QPoint(45, -70));
        drag(kCentre, kCentre + QPoint(-80, 30));
        const vrml::ViewRecord v = browser->camera();
        SbRotation r(SbVec3f(v.axisX, v.axisY, v.axisZ), v.angle);
        SbVec3f right;
        r.multVec(SbVec3f(1, 0, 0), right);
        EXPECT_NEAR(right[1], 0.0f, 1e-3f) << type;
    }
}

TEST_F(BrowserInteractionTest, TheAvatarStandsInFrontOfTheCameraWhileOn) {
    const std::string figure = world(
        "figure.wrl",
        "Transform { translation 0 0.9 0 children Shape { geometry Box { size 0.5 1.8 0.3 } } }");
    ASSERT_TRUE(load(world(
        "floor.wrl", "Viewpoint { position 0 1.6 10 } Shape { geometry Box { size 1 0.1 1 } }")));
    auto sceneBox = [&] {
        SoGetBoundingBoxAction bba{SbViewportRegion(kSize, kSize)};
        bba.apply(browser->renderRoot());
        return bba.getBoundingBox();
    };
    const SbBox3f without = sceneBox();
    browser->setAvatarUrl(figure);
    browser->setAvatarMode(true);
    EXPECT_TRUE(browser->avatarMode());
    ASSERT_TRUE(
        qvtest::waitUntil([&] { return sceneBox().getMax()[1] > without.getMax()[1] + 0.5f; }));
    // Its feet on the floor, three metres ahead of the eye, and it follows.
    SbBox3f with = sceneBox();
    EXPECT_NEAR(with.getMax()[1], 1.8f, 0.05f);
    EXPECT_NEAR(with.getMax()[2], 7.15f, 0.05f);
    browser->setCamera(vrml::ViewRecord{10, 1.6f, 0, 0, 1, 0, 1.5708f});  // looking along -x
    with = sceneBox();
    EXPECT_NEAR(with.getMax()[0], 7.15f, 0.05f);  // turned with the camera
    browser->setAvatarMode(false);
    EXPECT_FALSE(browser->avatarMode());
    EXPECT_NEAR(sceneBox().getMax()[1], without.getMax()[1], 1e-4f);
}

}  // namespace
