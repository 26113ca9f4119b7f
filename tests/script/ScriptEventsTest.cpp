// Scripts in running worlds: initialize(), eventIns from sensors, eventOuts
// through ROUTEs, node fields, nodes made from text, PROTOs and .js files.
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLProximitySensor.h>
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "support/EventLoop.h"
#include "support/HttpTestServer.h"
#include "vrml/Engine.h"

using Kind = vrml::BrowserEvent::Kind;

namespace {

constexpr int kSize = 200;
const QPoint kCentre(kSize / 2, kSize / 2);

class ScriptEventsTest : public qvtest::ScriptFixture {
  protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        browser->setViewportSize(kSize, kSize);
    }
};

TEST_F(ScriptEventsTest, InitializeSendsItsEventOutsBeforeTheWorldCountsAsLoaded) {
    ASSERT_TRUE(load(world("init.wrl", R"(
Shape { appearance Appearance { material DEF Mat Material { diffuseColor 0 0 1 } } geometry Box {} }
DEF S Script {
  eventOut SFColor colour
  field SFFloat red 0.5
  url "javascript: function initialize() { colour = new SFColor(red, 1, 0); }"
}
ROUTE S.colour TO Mat.set_diffuseColor
)")));
    EXPECT_EQ(colour("Mat"), SbColor(0.5f, 1, 0));
    EXPECT_FALSE(browser->isBusy());
}

TEST_F(ScriptEventsTest, ATimeSensorDrivesATransformThroughAScript) {
    ASSERT_TRUE(load(world("clock.wrl", R"(
DEF Box Transform { children Shape { geometry Box {} } }
DEF Clock TimeSensor { cycleInterval 0.5 loop TRUE }
DEF S Script {
  eventIn SFFloat set_fraction
  eventOut SFVec3f position
  field SFInt32 calls 0
  field SFTime first 0
  url "vrmlscript:
    function set_fraction(f, t) {
      if (first == 0) first = t;
      calls++;
      position = new SFVec3f(10 + f, calls, t - first >= 0 ? 1 : -1);
    }"
}
ROUTE Clock.fraction_changed TO S.set_fraction
ROUTE S.position TO Box.set_translation
)")));
    ASSERT_TRUE(qvtest::waitUntil([&] { return translation("Box")[1] >= 5; }, 5000));
    const SbVec3f t = translation("Box");
    EXPECT_GE(t[0], 10.0f);
    EXPECT_LE(t[0], 11.0f);
    EXPECT_EQ(t[2], 1.0f);  // timestamps never go back
}

TEST_F(ScriptEventsTest, AClickReachesTheScriptThroughATouchSensor) {
    ASSERT_TRUE(load(world("touch.wrl", R"(
Viewpoint { position 0 0 5 }
Group { children [
  DEF Touch TouchSensor {}
  Shape { appearance Appearance { material DEF Mat Material { diffuseColor 1 0 0 } } geometry Box { size 2 2 2 } }
] }
DEF S Script {
  eventIn SFBool pressed
  eventIn SFTime touched
  eventOut SFColor colour
  field SFInt32 presses 0
  url "javascript:
    function pressed(down) { if (down) presses++; }
    function touched(t) { colour = new SFColor(0, presses, t > 0 ? 1 : 0); }"
}
ROUTE Touch.isActive TO S.pressed
ROUTE Touch.touchTime TO S.touched
ROUTE S.colour TO Mat.set_diffuseColor
)")));
    browser->mousePress(kCentre, vrml::MouseButton::Left, Qt::NoModifier);
    browser->mouseRelease(kCentre, vrml::MouseButton::Left, Qt::NoModifier);
    EXPECT_TRUE(qvtest::waitUntil([&] { return colour("Mat") == SbColor(0, 1, 1); }, 3000));
}

TEST_F(ScriptEventsTest, NodeFieldsAreReadAndWrittenDirectly) {
    ASSERT_TRUE(load(world("nodes.wrl", R"(
DEF Holder Group {}
DEF Moved Transform { translation 1 2 3 }
Shape { appearance Appearance { material DEF Mat Material { diffuseColor 0 0 0 } } geometry Box {} }
DEF S Script {
  directOutput TRUE
  field SFNode mat USE Mat
  field SFNode moved USE Moved
  field SFNode holder USE Holder
  eventOut SFVec3f seen
  url "javascript:
    function initialize() {
      seen = moved.translation;              // an exposedField read
      mat.diffuseColor = new SFColor(1, 0, 0);
      mat.diffuseColor.g = 0.5;              // a component written back
      moved.set_translation = new SFVec3f(4, moved.translation_changed.y, 6);
      holder.addChildren = new MFNode(new SFNode('DEF Added Transform { translation 7 7 7 }'));
      var gone = new SFNode('DEF Gone Group {}');    // sent again before the engine looks
      holder.addChildren = new MFNode(new SFNode('DEF Second Group {}'), gone);
      holder.removeChildren = new MFNode(gone);
    }"
}
DEF Copy Transform {}
ROUTE S.seen TO Copy.set_translation
DEF Sloppy Script {
  field SFNode moved USE Moved
  url "javascript: function initialize() { moved.scale = new SFVec3f(2, 2, 2); }"
}
)")));
    EXPECT_EQ(translation("Copy"), SbVec3f(1, 2, 3));
    EXPECT_EQ(colour("Mat"), SbColor(1, 0.5f, 0));
    EXPECT_EQ(translation("Moved"), SbVec3f(4, 2, 6));
    auto* holder = node<SoVRMLGroup>("Holder");
    ASSERT_EQ(holder->children.getNum(), 2);
    EXPECT_EQ(holder->children[0], node("Added"));
    EXPECT_EQ(holder->children[1], node("Second"));
    EXPECT_EQ(translation("Added"), SbVec3f(7, 7, 7));
    // Without directOutput TRUE the write happens, and the author is told once.
    EXPECT_EQ(node<SoVRMLTransform>("Moved")->scale.getValue(), SbVec3f(2, 2, 2));
    EXPECT_EQ(said(Kind::Warning, "directOutput"), 1);
    EXPECT_EQ(said(Kind::Warning,
                   "Script Sloppy: writes to nodes although its directOutput is "
                   "FALSE"),
              1);
}

TEST_F(ScriptEventsTest, NodesFromTextJoinTheWorldAndRoutesComeAndGo) {
    ASSERT_TRUE(load(world("made.wrl", R"(
DEF Holder Group {}
DEF Clock TimeSensor { cycleInterval 0.5 loop TRUE }
DEF Path PositionInterpolator { key [0 1] keyValue [0 0 0, 0 5 0] }
ROUTE Clock.fraction_changed TO Path.set_fraction
DEF S Script {
  directOutput TRUE
  field SFNode holder USE Holder
  field SFNode path USE Path
  field MFNode made []
  eventIn SFBool cut
  url "javascript:
    function initialize() {
      made = Browser.createVrmlFromString('DEF Made Transform { children Shape { geometry Box {} } } DEF Other Group {}');
      holder.addChildren = made;
      Browser.addRoute(path, 'value_changed', made[0], 'set_translation');
    }
    function cut() { Browser.deleteRoute(path, 'value_changed', made[0], 'translation'); }"
}
)")));
    ASSERT_NE(node("Made"), nullptr);
    ASSERT_NE(node("Other"), nullptr);
    EXPECT_EQ(node<SoVRMLGroup>("Holder")->children.getNum(), 2);
    ASSERT_TRUE(qvtest::waitUntil([&] { return translation("Made")[1] > 0.5f; }, 5000));
    auto* cut = node("S")->getField("cut");
    ASSERT_NE(cut, nullptr);
    cut->touch();
    qvtest::runFor(100);
    const float stopped = translation("Made")[1];
    qvtest::runFor(300);
    EXPECT_EQ(translation("Made")[1], stopped);
}

TEST_F(ScriptEventsTest, AProximitySensorMadeFromTextSeesTheViewer) {
    ASSERT_TRUE(load(world("near.wrl", R"(
DEF Holder Group {}
Viewpoint { position 0 0 10 }
Shape { geometry Box { size 0.1 0.1 0.1 } }
DEF S Script {
  directOutput TRUE
  field SFNode holder USE Holder
  url "javascript:
    function initialize() {
      holder.addChildren = Browser.createVrmlFromString('DEF Near ProximitySensor { size 4 4 4 }');
    }"
}
)")));
    auto* near = node<SoVRMLProximitySensor>("Near");
    ASSERT_NE(near, nullptr);
    qvtest::runFor(100);
    EXPECT_FALSE(near->isActive.getValue());
    browser->setCamera(vrml::ViewRecord{0, 0, 1, 0, 0, 1, 0});
    EXPECT_TRUE(qvtest::waitUntil([&] { return near->isActive.getValue() == TRUE; }, 3000));
}

TEST_F(ScriptEventsTest, AScriptInsideAProtoIsConnectedThroughIs) {
    ASSERT_TRUE(load(world("proto.wrl", R"(
PROTO Painter [ field SFColor tint 0 0 0  eventIn SFFloat set_level  eventOut SFColor painted ] {
  Script {
    field SFColor tint IS tint
    eventIn SFFloat set_level IS set_level
    eventOut SFColor painted IS painted
    url "javascript:
      function initialize() { painted = tint; }
      function set_level(v) { painted = new SFColor(tint.r * v, tint.g * v, tint.b * v); }"
  }
}
Shape { appearance Appearance { material DEF Mat Material {} } geometry Box {} }
Shape { appearance Appearance { material DEF Half Material {} } geometry Box {} }
DEF P1 Painter { tint 0 1 0 }
DEF P2 Painter { tint 1 1 0 }
DEF Level Script { eventOut SFFloat level url "javascript: function initialize() { level = 0.5; }" }
ROUTE P1.painted TO Mat.set_diffuseColor
ROUTE P2.painted TO Half.set_diffuseColor
ROUTE Level.level TO P2.set_level
)")));
    EXPECT_EQ(colour("Mat"), SbColor(0, 1, 0));
    EXPECT_TRUE(qvtest::waitUntil([&] { return colour("Half") == SbColor(0.5f, 0.5f, 0); }, 3000));
}

TEST_F(ScriptEventsTest, AJsFileComesOverHttpRelativeToTheWorld) {
    qvtest::HttpTestServer server;
    server.on("/w/move.js", {200, "application/javascript",
                             "function initialize() { to = new SFVec3f(3, 2, 1); }"});
    server.on("/w/world.wrl", {200, "model/vrml", R"(#VRML V2.0 utf8
DEF Box Transform {}
DEF S Script { eventOut SFVec3f to url [ "missing.js" "move.js" ] }
ROUTE S.to TO Box.set_translation
)"});
    ASSERT_TRUE(load(server.url("/w/world.wrl")));
    EXPECT_EQ(translation("Box"), SbVec3f(3, 2, 1));
    EXPECT_EQ(server.requestCount("/w/move.js"), 1);
}

// What initialize() asks for by URL is part of the world: it counts as
// loaded (and a capture draws) once the nodes are in, or the fetch failed.
TEST_F(ScriptEventsTest, NodesAskedForByUrlInInitializeAreInWhenTheWorldIsLoaded) {
    qvtest::HttpTestServer server;
    qvtest::HttpStream slow{"#VRML V2.0 utf8\nShape { geometry Box { } }\n", 3000};
    slow.chunkBytes = 1000;
    slow.pauseMs = 100;
    server.onStream("/w/part.wrl", slow);
    server.on("/w/world.wrl", {200, "model/vrml", R"(#VRML V2.0 utf8
DEF Holder Group {}
Script { field SFNode holder USE Holder
  url "javascript: function initialize() {
    Browser.createVrmlFromURL(new MFString('part.wrl'), holder, 'addChildren');
    Browser.createVrmlFromURL(new MFString('gone.wrl'), holder, 'addChildren'); }" }
)"});
    ASSERT_TRUE(load(server.url("/w/world.wrl")));
    EXPECT_EQ(node<SoVRMLGroup>("Holder")->children.getNum(), 1);
    EXPECT_FALSE(browser->isBusy());
    EXPECT_EQ(count(Kind::Loaded), 1);
}

TEST_F(ScriptEventsTest, AScriptReplacesTheWorldOrLoadsAnother) {
    const std::string next = world("next.wrl", "DEF Next Transform {}");
    ASSERT_TRUE(load(world("replace.wrl", R"(
DEF Old Transform {}
DEF S Script {
  eventIn SFBool go
  url "javascript:
    function initialize() { Browser.replaceWorld(Browser.createVrmlFromString('DEF New Group {}')); }
    function shutdown() { print('old world left'); }"
}
)")));
    ASSERT_TRUE(qvtest::waitUntil([&] { return said(Kind::Message, "old world left") == 1; }));
    EXPECT_NE(node("New"), nullptr);
    ASSERT_TRUE(load(world("loader.wrl", R"(
DEF S Script { url "javascript: function initialize() { Browser.loadURL(new MFString('next.wrl'), new MFString()); }" }
)")));
    EXPECT_TRUE(qvtest::waitUntil([&] { return browser->url() == next && !browser->isBusy(); }));
    EXPECT_NE(node("Next"), nullptr);
}

TEST_F(ScriptEventsTest, AnEventOutAssignedThriceInOneCallIsSentOnce) {
    ASSERT_TRUE(load(world("once.wrl", R"(
DEF Counter Script {
  eventIn SFInt32 got
  field SFInt32 n 0
  eventOut SFInt32 count
  url "javascript: function got(v) { n++; count = n; }"
}
DEF S Script {
  eventOut SFInt32 out
  url "javascript: function initialize() { out = 1; out = 2; out = 3; }"
}
ROUTE S.out TO Counter.got
DEF Sink Switch { whichChoice -1 }
ROUTE Counter.count TO Sink.set_whichChoice
)")));
    SoField* sink = node("Sink")->getField("whichChoice");
    ASSERT_NE(sink, nullptr);
    SbString v;
    EXPECT_TRUE(
        qvtest::waitUntil([&] { return sink->get(v), std::string(v.getString()) != "-1"; }));
    qvtest::runFor(50);
    sink->get(v);
    EXPECT_EQ(std::string(v.getString()), "1");  // three assignments, one event
}

}  // namespace
