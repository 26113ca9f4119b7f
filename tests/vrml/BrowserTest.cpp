// The browser without a window: loading, binding, the camera, added nodes,
// modes and the tour, against real worlds in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <cstring>
#include <set>

#include "BrowserFixture.h"
#include "vrml/Engine.h"

using vrml::BrowserEvent;
using Kind = vrml::BrowserEvent::Kind;

namespace {

constexpr const char* kTwoViews = R"(
DEF Entry Viewpoint { position 0 1.6 10 description "Entry" }
DEF Top Viewpoint { position 0 20 0 orientation 1 0 0 -1.5708 description "Top" }
NavigationInfo { type "WALK" headlight FALSE }
Shape { geometry Box { size 10 2 6 } }
)";

class BrowserTest : public qvtest::BrowserFixture {};

TEST_F(BrowserTest, LoadsAFileAndBindsItsFirstViewpoint) {
    const std::string path = world("two.wrl", kTwoViews);
    ASSERT_TRUE(load(path)) << (last(Kind::Failed) ? last(Kind::Failed)->text : "no event");
    EXPECT_EQ(browser->url(), path);
    const vrml::ViewRecord v = browser->camera();
    EXPECT_FLOAT_EQ(v.posY, 1.6f);
    EXPECT_FLOAT_EQ(v.posZ, 10.0f);
    EXPECT_EQ(browser->viewpointName(), "Entry");
    EXPECT_EQ(browser->navigationType(), "WALK");
    EXPECT_EQ(browser->headlight(), 0);
    EXPECT_EQ(browser->viewpointNames(), (std::vector<std::string>{"Entry", "Top"}));
    ASSERT_NE(last(Kind::Loaded), nullptr);
    EXPECT_NE(last(Kind::Loaded)->text.find("2 viewpoints"), std::string::npos);
    EXPECT_GE(count(Kind::LoadStarted), 1);
}

TEST_F(BrowserTest, AcceptsRelativePathsAndFileUrls) {
    const std::string path = world("rel.wrl", kTwoViews);
    ASSERT_TRUE(load("file://" + path));
    const std::string cwd = QDir::currentPath().toStdString();
    QDir::setCurrent(QString::fromStdString(dir.path()));
    EXPECT_TRUE(load("rel.wrl"));
    QDir::setCurrent(QString::fromStdString(cwd));
    EXPECT_EQ(browser->url(), path);
}

TEST_F(BrowserTest, AFailedLoadSaysWhyAndKeepsTheWorld) {
    const std::string good = world("good.wrl", kTwoViews);
    ASSERT_TRUE(load(good));
    EXPECT_FALSE(load(dir.file("missing.wrl")));
    ASSERT_NE(last(Kind::Failed), nullptr);
    EXPECT_NE(last(Kind::Failed)->text.find("missing.wrl"), std::string::npos);
    EXPECT_EQ(browser->url(), good);
    EXPECT_FALSE(load(dir.write("junk.wrl", "this is no world")));
    EXPECT_FALSE(last(Kind::Failed)->text.empty());
    EXPECT_EQ(browser->url(), good);
}

TEST_F(BrowserTest, CameraRecordRoundTripsExactly) {
    ASSERT_TRUE(load(world("w.wrl", kTwoViews)));
    const vrml::ViewRecord odd{1.1f, -2.25f, 3.3f, 0.3f, 0.4f, 0.866f, 2.7f};
    browser->setCamera(odd);
    const vrml::ViewRecord back = browser->camera();
    EXPECT_EQ(std::memcmp(&odd, &back, sizeof odd), 0);
    // A record of zeros (no turn) is accepted too.
    browser->setCamera(vrml::ViewRecord{0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(browser->camera().axisX, 0.0f);
}

TEST_F(BrowserTest, WorldWithoutViewpointIsFittedWhenOutOfView) {
    ASSERT_TRUE(load(world(
        "far.wrl",
        "Transform { translation 0 0 500 children Shape { geometry Sphere { radius 3 } } }")));
    EXPECT_TRUE(browser->viewpointName().empty());
    const vrml::ViewRecord v = browser->camera();
    EXPECT_GT(v.posZ, 503.0f);  // behind the sphere, looking at it
    ASSERT_TRUE(load(world("near.wrl", "Shape { geometry Box {} }")));
    EXPECT_FLOAT_EQ(browser->camera().posZ, 10.0f);  // the VRML default sees it
}

TEST_F(BrowserTest, BoundingBoxCoversWorldAndAddedNodes) {
    EXPECT_EQ(browser->boundingBox(), (vrml::BoxRecord{0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(load(
        world("box.wrl",
              "Transform { translation 0 1 0 children Shape { geometry Box { size 10 2 6 } } }")));
    EXPECT_EQ(browser->boundingBox(), (vrml::BoxRecord{-5, 0, -3, 5, 2, 3}));
    const auto node = browser->createFromString(
        "Transform { translation 20 0 0 children Shape { geometry Box {} } }");
    browser->addNode(node);
    EXPECT_FLOAT_EQ(browser->boundingBox()[3], 21.0f);
    ASSERT_TRUE(load(world("empty.wrl", "WorldInfo { title \"nothing\" }")));
    EXPECT_EQ(browser->boundingBox(), (vrml::BoxRecord{0, 0, 0, 0, 0, 0}));
}

TEST_F(BrowserTest, AddedNodesHaveCheckableHandlesAndTheirOwnNames) {
    ASSERT_TRUE(load(world("w.wrl", kTwoViews)));
    const vrml::NodeHandle light =
        browser->createFromString("DEF lightsNode PointLight { location 0 5 0 }");
    ASSERT_TRUE(light);
    EXPECT_EQ(browser->describeNode(light), "");  // created, not yet in the world
    browser->addNode(light);
    EXPECT_EQ(browser->describeNode(light), "PointLight lightsNode");
    browser->setNodeName(light, "THELIGHT");
    EXPECT_EQ(browser->nodeByName("THELIGHT"), light);
    EXPECT_FALSE(browser->nodeByName("lightsNode"));  // DEF names are not the registry
    EXPECT_EQ(browser->describeNode(browser->nodeByName("NOSUCH")), "");
    EXPECT_TRUE(browser->removeNode(light));
    EXPECT_EQ(browser->describeNode(light), "");
    EXPECT_FALSE(browser->removeNode(light));
    EXPECT_FALSE(browser->nodeByName("THELIGHT"));
    // Null, made-up and stale handles change nothing.
    browser->addNode(vrml::NodeHandle{});
    browser->addNode(vrml::NodeHandle{987654});
    EXPECT_FALSE(browser->removeNode(vrml::NodeHandle{987654}));
    const auto kept = browser->createFromString("Shape { geometry Sphere {} }");
    browser->addNode(kept);
    ASSERT_TRUE(load(world("other.wrl", kTwoViews)));
    EXPECT_EQ(browser->describeNode(kept), "");
    EXPECT_FALSE(browser->removeNode(kept));
}

TEST_F(BrowserTest, FragmentsOfSeveralNodesAndRoutesMakeOneHandle) {
    ASSERT_TRUE(load(world("w.wrl", kTwoViews)));
    const auto sky = browser->createFromString(
        "DEF B23 Background { skyColor 0 0 1 } DEF VS VisibilitySensor { size 100 100 100 }"
        "ROUTE VS.isActive TO B23.set_bind");
    ASSERT_TRUE(sky);
    browser->addNode(sky);
    EXPECT_EQ(browser->describeNode(sky), "Background B23, VisibilitySensor VS");
    EXPECT_FALSE(browser->createFromString("Shape { geometry Box { size } "));
    ASSERT_NE(last(Kind::Failed), nullptr);
    EXPECT_FALSE(last(Kind::Failed)->text.empty());
}

TEST_F(BrowserTest, RenderModesAndHeadlight) {
    EXPECT_EQ(browser->renderMode(), "Gouraud");
    for (const char* mode : {"Wireframe", "Vertices", "Flat", "Gouraud"}) {
        browser->setRenderMode(mode);
        EXPECT_EQ(browser->renderMode(), mode);
    }
    browser->setRenderMode("wireframe");
    browser->setRenderMode("");
    EXPECT_EQ(browser->renderMode(), "Gouraud");
    ASSERT_TRUE(load(world("lit.wrl", "Shape { geometry Box {} }")));
    EXPECT_EQ(browser->headlight(), 1);  // on by default
    browser->setHeadlight(0);
    EXPECT_EQ(browser->headlight(), 0);
    browser->setHeadlight(1);
    EXPECT_EQ(browser->headlight(), 1);
}

TEST_F(BrowserTest, SetBindThroughRoutesMovesTheCamera) {
    ASSERT_TRUE(
        load(world("bind.wrl", std::string(kTwoViews) + "DEF T TimeSensor { loop TRUE }\n"
                                                        "ROUTE T.isActive TO Top.set_bind\n")));
    ASSERT_TRUE(qvtest::waitUntil([&] { return browser->viewpointName() == "Top"; }, 5000));
    ASSERT_TRUE(
        qvtest::waitUntil([&] { return std::fabs(browser->camera().posY - 20.0f) < 1e-3f; }, 5000));
}

TEST_F(BrowserTest, TheCameraRidesWithAnAnimatedViewpoint) {
    ASSERT_TRUE(load(world("ride.wrl", R"(
DEF Ride Viewpoint { position 0 1.6 10 }
DEF Cart Transform { children DEF Seat Viewpoint { position 0 0 5 } }
DEF C TimeSensor { loop TRUE cycleInterval 0.5 }
DEF P PositionInterpolator { key [0 1] keyValue [0 1.6 10, 20 1.6 10] }
DEF Q PositionInterpolator { key [0 1] keyValue [0 0 0, 0 30 0] }
ROUTE C.fraction_changed TO P.set_fraction
ROUTE P.value_changed TO Ride.set_position
ROUTE C.fraction_changed TO Q.set_fraction
ROUTE Q.value_changed TO Cart.set_translation
Shape { geometry Box {} }
)")));
    // Its own fields moved by a route, cycle after cycle: the camera is seen
    // in each fifth of the way (the clock never stops between frames).
    std::set<int> fifths;
    EXPECT_TRUE(qvtest::waitUntil(
        [&] {
            fifths.insert(static_cast<int>(browser->camera().posX / 4.0f));
            return fifths.size() >= 5;
        },
        3000));
    EXPECT_FLOAT_EQ(browser->camera().posY, 1.6f);
    // A Transform above it moved by a route.
    browser->bindViewpoint("Seat");
    qvtest::runFor(900);  // the move there ends
    EXPECT_TRUE(qvtest::waitUntil([&] { return browser->camera().posY > 3.0f; }, 3000));
}

TEST_F(BrowserTest, ARecordedViewpointStandsWhereTheCameraStood) {
    // The world's one top-level node moves what is inside it.
    ASSERT_TRUE(load(
        world("moved.wrl", "Transform { translation 5 0 0 children Shape { geometry Box {} } }")));
    browser->setCamera(vrml::ViewRecord{1, 2, 3, 0, 1, 0, 0.5f});
    browser->recordViewpoint("View_9");
    browser->setCamera(vrml::ViewRecord{0, 0, 20, 0, 0, 1, 0});
    ASSERT_TRUE(browser->bindViewpoint("View_9"));
    ASSERT_TRUE(
        qvtest::waitUntil([&] { return std::fabs(browser->camera().posZ - 3.0f) < 1e-4f; }));
    EXPECT_NEAR(browser->camera().posX, 1.0f, 1e-4f);
    const std::string saved = dir.file("saved.wrl");
    ASSERT_TRUE(browser->save(saved));
    ASSERT_TRUE(load(saved));
    ASSERT_TRUE(browser->bindViewpoint("View_9"));
    ASSERT_TRUE(
        qvtest::waitUntil([&] { return std::fabs(browser->camera().posZ - 3.0f) < 1e-4f; }));
    EXPECT_NEAR(browser->camera().posX, 1.0f, 1e-4f);
}

TEST_F(BrowserTest, TheClockRunsOnlyForAnimatedWorlds) {
    ASSERT_TRUE(load(world("still.wrl", kTwoViews)));
    EXPECT_FALSE(vrml::clockRunning());
    const auto clock = browser->createFromString("DEF C TimeSensor { loop TRUE }");
    browser->addNode(clock);
    EXPECT_TRUE(vrml::clockRunning());
    browser->removeNode(clock);
    EXPECT_FALSE(vrml::clockRunning());
}

TEST_F(BrowserTest, TourVisitsEveryViewpointThenEnds) {
    vrml::BrowserSettings s;
    s.transitionMs = 20;
    s.tourPauseMs = 30;
    make(s);
    ASSERT_TRUE(load(world("tour.wrl", kTwoViews)));
    browser->recordViewpoint("View_2");
    EXPECT_EQ(browser->viewpointNames().back(), "View_2");
    std::vector<std::string> seen;
    browser->setTourPlaying(true);
    EXPECT_TRUE(browser->tourPlaying());
    qvtest::waitUntil(
        [&] {
            if (seen.empty() || seen.back() != browser->viewpointName()) {
                seen.push_back(browser->viewpointName());
            }
            return !browser->tourPlaying();
        },
        5000);
    EXPECT_FALSE(browser->tourPlaying());
    EXPECT_EQ(seen, (std::vector<std::string>{"Entry", "Top", "View_2"}));
    // TRUE again after the end starts it over; FALSE stops it where it is.
    browser->setTourPlaying(true);
    EXPECT_TRUE(browser->tourPlaying());
    browser->setTourPlaying(false);
    EXPECT_FALSE(browser->tourPlaying());
}

TEST_F(BrowserTest, ACameraSetDuringAReloadAppliesToTheReloadedWorld) {
    const std::string path = world("reload.wrl", kTwoViews);
    ASSERT_TRUE(load(path));
    const vrml::ViewRecord here{3, 4, 5, 0, 1, 0, 0.5f};
    browser->load(path);
    browser->setCamera(here);
    qvtest::waitUntil([&] { return !browser->isBusy(); });
    const vrml::ViewRecord v = browser->camera();
    EXPECT_EQ(std::memcmp(&v, &here, sizeof v), 0);
    // While another world loads, the camera moves now and the new world binds its own.
    browser->load(world("next.wrl", kTwoViews));
    browser->setCamera(here);
    qvtest::waitUntil([&] { return !browser->isBusy(); });
    EXPECT_FLOAT_EQ(browser->camera().posZ, 10.0f);
}

TEST_F(BrowserTest, InlinesLoadToAnyDepthAndNeverInACycle) {
    dir.write("leaf.wrl", "#VRML V2.0 utf8\nShape { geometry Box { size 2 2 2 } }");
    dir.write(
        "mid.wrl",
        "#VRML V2.0 utf8\nTransform { translation 10 0 0 children Inline { url \"leaf.wrl\" } }");
    dir.write("loop.wrl",
              "#VRML V2.0 utf8\nInline { url \"loop.wrl\" } Shape { geometry Sphere {} }");
    ASSERT_TRUE(load(world("top.wrl", "Inline { url \"mid.wrl\" } Inline { url \"loop.wrl\" }")));
    const vrml::BoxRecord b = browser->boundingBox();
    EXPECT_FLOAT_EQ(b[3], 11.0f);  // the leaf, two levels down
    bool warned = false;
    for (const auto& e : events) {
        warned |= e.kind == Kind::Warning && e.text.find("includes itself") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

TEST_F(BrowserTest, OptionStepsTheNavigationTypeAndLabelsShow) {
    ASSERT_TRUE(
        load(world("w.wrl", "NavigationInfo { type \"EXAMINE\" } Shape { geometry Box {} }")));
    EXPECT_TRUE(browser->invokeOption(true));
    EXPECT_EQ(browser->navigationType(), "WALK");
    browser->invokeOption(true);
    EXPECT_EQ(browser->navigationType(), "FLY");
    browser->invokeOption(false);
    EXPECT_EQ(browser->navigationType(), "EXAMINE");
    browser->setWorldLabel(1, "My World");
    browser->setWorldLabel(0, "My World");
    EXPECT_EQ(browser->worldLabel(0), "My World");
    EXPECT_NE(browser->overlayText().find("My World"), std::string::npos);
}

}  // namespace
