// A world's scripts are untrusted: runaways are stopped and switched off,
// errors are told once, nothing local is reached from a web world, and
// leaving the world shuts every script down. The world goes on meanwhile.
#include <gtest/gtest.h>

#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedLineSet.h>

#include "ScriptFixture.h"
#include "support/EngineWalk.h"
#include "support/EventLoop.h"
#include "support/HttpTestServer.h"
#include "support/Images.h"
#include "vrml/load/TextureStore.h"

using Kind = vrml::BrowserEvent::Kind;

namespace {

constexpr const char* kSwitchedOff = "switched off";

class ScriptSandboxTest : public qvtest::ScriptFixture {
  protected:
    // The world goes on: a TimeSensor still moves a Transform.
    bool stillRunning() {
        const float before = translation("Moving")[0];
        return qvtest::waitUntil([&] { return translation("Moving")[0] != before; }, 3000);
    }
};

constexpr const char* kMoving = R"(
DEF Moving Transform {}
DEF Clock TimeSensor { cycleInterval 0.3 loop TRUE }
DEF Path PositionInterpolator { key [0 1] keyValue [0 0 0, 1 0 0] }
ROUTE Clock.fraction_changed TO Path.set_fraction
ROUTE Path.value_changed TO Moving.set_translation
)";

TEST_F(ScriptSandboxTest, RunawayScriptsAreSwitchedOffAndTheRestGoesOn) {
    ASSERT_TRUE(load(world("runaway.wrl", std::string(kMoving) + R"(
Shape { appearance Appearance { material DEF Mat Material {} } geometry Box {} }
DEF Loop Script { url "javascript: function initialize() { while (true) {} }" }
DEF Catcher Script {
  url "javascript: function initialize() { for (;;) { try { for (;;) {} } catch (e) {} } }"
}
DEF Recursion Script {
  url "javascript: function f() { try { f(); } catch (e) { f(); } } function initialize() { f(); }"
}
DEF Pattern Script {
  url "javascript: function initialize() { /(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'); }"
}
DEF InEvent Script { eventIn SFTime go url "javascript: function go() { for (;;) {} }" }
DEF InProcessed Script {
  eventIn SFTime go
  url "javascript: function go() {} function eventsProcessed() { while (1) {} }"
}
DEF Healthy Script {
  eventIn SFFloat set_fraction
  eventOut SFTime start
  eventOut SFColor colour
  field SFInt32 calls 0
  url "javascript:
    function initialize() { start = 1; }
    function set_fraction(f) { calls++; colour = new SFColor(0, calls > 3 ? 1 : 0, 0); }"
}
ROUTE Healthy.start TO InEvent.go
ROUTE Healthy.start TO InProcessed.go
ROUTE Clock.fraction_changed TO Healthy.set_fraction
ROUTE Healthy.colour TO Mat.set_diffuseColor
)"),
                     30000));
    ASSERT_TRUE(qvtest::waitUntil([&] { return said(Kind::Warning, kSwitchedOff) == 6; }, 20000));
    for (const char* name : {"Loop", "Catcher", "Recursion", "Pattern", "InEvent", "InProcessed"}) {
        EXPECT_EQ(said(Kind::Warning, std::string("Script ") + name + ": switched off: "), 1)
            << name;
    }
    EXPECT_EQ(said(Kind::Warning, "ran for too long (in initialize)"), 4);
    // The loaded summary, which takes the status bar last, tells of them too.
    ASSERT_NE(last(Kind::Loaded), nullptr);
    EXPECT_NE(last(Kind::Loaded)
                  ->text.find("; Script Loop: switched off: the script ran for too "
                              "long (in initialize) (and "),
              std::string::npos);
    EXPECT_EQ(said(Kind::Warning, "ran for too long (in an event)"), 2);
    EXPECT_TRUE(qvtest::waitUntil([&] { return colour("Mat") == SbColor(0, 1, 0); }));
    EXPECT_TRUE(stillRunning());
    EXPECT_EQ(said(Kind::Warning, "Script Healthy"), 0);
}

TEST_F(ScriptSandboxTest, AllocationWithoutEndMeetsTheWorldsMemoryBudget) {
    vrml::BrowserSettings settings;
    settings.scripts.memoryBytes = 24u * 1024 * 1024;
    make(settings);
    ASSERT_TRUE(load(world("greedy.wrl", std::string(kMoving) + R"(
DEF Greedy Script {
  url "javascript: var kept = []; function initialize() { for (;;) kept.push(new Uint8Array(1000000)); }"
}
DEF Maker Script {
  field MFNode kept []
  url "javascript:
    function initialize() {
      var q = String.fromCharCode(34);
      var text = 'WorldInfo { info ' + q + new Array(100000).join('x') + q + ' }';
      for (;;) kept[kept.length] = Browser.createVrmlFromString(text);
    }"
}
DEF Later Script {
  eventIn SFFloat set_fraction
  eventOut SFVec3f out
  field MFFloat room []
  url "javascript:
    function set_fraction(f) { room = new MFFloat(); room[50000] = 1; out = new SFVec3f(room.length, 0, 0); }"
}
DEF Seen Transform {}
ROUTE Clock.fraction_changed TO Later.set_fraction
ROUTE Later.out TO Seen.set_translation
)"),
                     30000));
    for (const char* name : {"Greedy", "Maker"}) {
        EXPECT_EQ(said(Kind::Warning, std::string("Script ") + name +
                                          ": switched off: the scripts of this world used up "
                                          "their memory (in initialize)"),
                  1)
            << name;
    }
    // The memory came back when the greedy script went: the others can allocate.
    EXPECT_TRUE(qvtest::waitUntil([&] { return translation("Seen")[0] == 50001; }));
    EXPECT_EQ(said(Kind::Warning, "Script Later"), 0);
    EXPECT_TRUE(stillRunning());
}

TEST_F(ScriptSandboxTest, ScriptErrorsAreToldOnceWithTheScriptsNameAndTheWorldGoesOn) {
    ASSERT_TRUE(load(world("errors.wrl", std::string(kMoving) + R"(
DEF Syntax Script { url "javascript: function initialize() { var = ; }" }
DEF Thrower Script {
  eventIn SFFloat set_fraction
  url "javascript: function set_fraction(f) { undefinedThing.go(); }"
}
DEF WrongType Script {
  eventOut SFColor colour
  url "javascript: function initialize() { colour = 5; }"
}
DEF Deep Script { url "javascript: function f() { f(); } function initialize() { f(); }" }
ROUTE Clock.fraction_changed TO Thrower.set_fraction
Script { url "javascript: function initialize() { null.x = 1; }" }
)")));
    qvtest::runFor(500);  // many events for Thrower
    EXPECT_EQ(said(Kind::Warning, "Script Syntax: switched off: SyntaxError"), 1);
    EXPECT_EQ(said(Kind::Warning, "Script Thrower: set_fraction: ReferenceError"), 1);
    EXPECT_EQ(said(Kind::Warning,
                   "Script WrongType: initialize: TypeError: eventOut colour: a "
                   "value of type SFColor was expected"),
              1);
    EXPECT_EQ(said(Kind::Warning, "Script Deep: initialize: RangeError"), 1);
    // One without a DEF name is named by its line in the world.
    EXPECT_EQ(said(Kind::Warning, "the Script at line 20 of " + dir.path() +
                                      "/errors.wrl: "
                                      "initialize: TypeError"),
              1);
    EXPECT_TRUE(stillRunning());
}

TEST_F(ScriptSandboxTest, AScriptOfAWebWorldReachesNoLocalFile) {
    const std::string secret = dir.write("secret.js", "function initialize() { leaked = 1; }");
    const std::string local = dir.write("local.wrl", "#VRML V2.0 utf8\nDEF Local Transform {}");
    const std::string picture = dir.write("local.png", qvtest::pngBytes(qRgb(255, 0, 0), 8));
    qvtest::HttpTestServer server;
    server.on("/web.wrl", {200, "model/vrml",
                           R"(#VRML V2.0 utf8
DEF Holder Group {}
DEF FromFile Script { eventOut SFInt32 leaked url "file://)" +
                               secret + R"(" }
DEF Prober Script {
  directOutput TRUE
  field SFNode holder USE Holder
  eventIn MFNode arrived
  url "javascript:
    function initialize() {
      var found = [typeof require, typeof Duktape, typeof File, typeof XMLHttpRequest, typeof process];
      print('reach: ' + found.join(' '));
      Browser.createVrmlFromURL(new MFString('file://)" +
                               local + R"('), holder, 'addChildren');
      Browser.loadURL(new MFString('file://)" +
                               local + R"('), new MFString());
      Browser.createVrmlFromString('Shape { appearance Appearance { texture ImageTexture { url \"file://)" +
                               picture + R"(\" } } geometry Box { } }');
    }"
}
)"});
    ASSERT_TRUE(load(server.url("/web.wrl")));
    qvtest::runFor(300);
    EXPECT_EQ(said(Kind::Message, "reach: undefined undefined undefined undefined undefined"), 1);
    EXPECT_TRUE(warned("Script FromFile: switched off: file://" + secret +
                       ": a world from the web may not read local files"));
    EXPECT_EQ(said(Kind::Warning, "a world from the web may not read local files"), 4);
    EXPECT_EQ(node("Local"), nullptr);
    EXPECT_FALSE(vrml::TextureStore::instance().has("file://" + picture));
    EXPECT_EQ(browser->url(), server.url("/web.wrl"));
}

// Three scripts share one .js file, and each makes nodes of the same file
// twice: one fetch each, for the world. What they fetch counts in the
// world's budget of bytes with everything else.
TEST_F(ScriptSandboxTest, AScriptsFilesComeOnceForTheWorldAndWithinItsBudget) {
    vrml::BrowserSettings settings;
    settings.fetch.maxBytes = 4 * 1024 * 1024;
    settings.maxWorldBytes = 2 * 1024 * 1024;
    make(settings);
    qvtest::HttpTestServer server;
    server.on("/w/make.js", {200, "application/javascript", R"(
function initialize() {
  Browser.createVrmlFromURL(new MFString('part.wrl'), holder, 'addChildren');
  Browser.createVrmlFromURL(new MFString('part.wrl'), holder, 'addChildren');
})"});
    server.on("/w/part.wrl", {200, "model/vrml", "#VRML V2.0 utf8\nShape { geometry Box { } }"});
    server.onStream("/w/big.wrl", qvtest::HttpStream{"#VRML V2.0 utf8\n", 3 * 1024 * 1024});
    std::string scripts;
    for (int i = 0; i < 3; ++i) {
        scripts += "Script { directOutput TRUE field SFNode holder USE Holder url \"make.js\" }\n";
    }
    server.on("/w/world.wrl", {200, "model/vrml", R"(#VRML V2.0 utf8
DEF Holder Group {}
)" + scripts + R"(
Script { directOutput TRUE field SFNode holder USE Holder
  url "javascript: function initialize() {
    Browser.createVrmlFromURL(new MFString('big.wrl'), holder, 'addChildren'); }" }
)"});
    ASSERT_TRUE(load(server.url("/w/world.wrl")));
    auto* holder = node<SoVRMLGroup>("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(qvtest::waitUntil([&] { return holder->children.getNum() == 6; }, 5000))
        << holder->children.getNum();
    EXPECT_EQ(server.requestCount("/w/make.js"), 1);
    EXPECT_EQ(server.requestCount("/w/part.wrl"), 1);
    EXPECT_TRUE(qvtest::waitUntil(
        [&] { return warned("the world's files together are larger than 2 MB"); }, 5000));
    EXPECT_EQ(holder->children.getNum(), 6);

    ASSERT_TRUE(load(server.url("/w/world.wrl")));  // another world fetches anew
    EXPECT_TRUE(qvtest::waitUntil([&] { return server.requestCount("/w/part.wrl") == 2; }, 5000));
    EXPECT_EQ(server.requestCount("/w/make.js"), 2);
}

// What a script writes into geometry, directly or through a ROUTE, is mended
// as it is written: the faces and lines that name points no longer there
// are gone before the engine draws, picks or measures.
TEST_F(ScriptSandboxTest, GeometryAScriptChangesIsMendedAsItChanges) {
    ASSERT_TRUE(load(world("geometry.wrl", R"(
Shape { geometry DEF Faces IndexedFaceSet {
  coord DEF FacePoints Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 ] } }
Shape { geometry DEF Lines IndexedLineSet {
  coord DEF LinePoints Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 -1 1 2 ] } }
DEF S Script {
  directOutput TRUE
  field SFNode points USE FacePoints
  eventOut MFVec3f fewer
  url "javascript: function initialize() {
    points.point = new MFVec3f(new SFVec3f(0, 0, 0), new SFVec3f(1, 0, 0));
    fewer = new MFVec3f(new SFVec3f(0, 0, 0), new SFVec3f(1, 0, 0));
  }"
}
ROUTE S.fewer TO LinePoints.set_point
)")));
    EXPECT_EQ(node<SoVRMLIndexedFaceSet>("Faces")->coordIndex.getNum(), 0);
    EXPECT_EQ(node<SoVRMLIndexedLineSet>("Lines")->coordIndex.getNum(), 3);
    EXPECT_EQ(qvtest::walkPrimitives(browser->renderRoot()), 1u);  // the first line
}

TEST_F(ScriptSandboxTest, LeavingTheWorldShutsItsScriptsDown) {
    const std::string script = R"(
DEF S Script { url "javascript: function initialize() { print('hello'); } function shutdown() { print('goodbye'); }" }
)";
    const std::string first = world("first.wrl", script);
    ASSERT_TRUE(load(first));
    EXPECT_EQ(said(Kind::Message, "hello"), 1);
    EXPECT_EQ(said(Kind::Message, "goodbye"), 0);
    ASSERT_TRUE(load(first));  // a reload
    EXPECT_EQ(said(Kind::Message, "goodbye"), 1);
    EXPECT_EQ(said(Kind::Message, "hello"), 2);
    ASSERT_TRUE(load(world("second.wrl", "Group {}")));
    EXPECT_EQ(said(Kind::Message, "goodbye"), 2);
    ASSERT_TRUE(load(first));
    browser.reset();  // the window closes
    EXPECT_EQ(said(Kind::Message, "goodbye"), 3);
}

TEST_F(ScriptSandboxTest, ScriptsCanBeSwitchedOffInTheSettings) {
    vrml::BrowserSettings settings;
    settings.scripts.enabled = false;
    make(settings);
    ASSERT_TRUE(load(world("off.wrl", R"(
DEF Box Transform {}
DEF S Script { eventOut SFVec3f to url "javascript: function initialize() { to = new SFVec3f(1, 1, 1); }" }
ROUTE S.to TO Box.set_translation
)")));
    EXPECT_EQ(translation("Box"), SbVec3f(0, 0, 0));
    EXPECT_TRUE(warned("Scripts are switched off in the settings"));
}

}  // namespace
