// Saving the world a browser shows and loading the saved file again: the
// same scene comes back, with its names, sharing, PROTOs, ROUTEs, added
// nodes and recorded viewpoints, and its references resolve from the new
// place.
#include <gtest/gtest.h>

#include <Inventor/VRMLnodes/SoVRMLMaterial.h>
#include <Inventor/VRMLnodes/SoVRMLPointLight.h>
#include <Inventor/VRMLnodes/SoVRMLText.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/VRMLnodes/SoVRMLVisibilitySensor.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "WorldWriterFixture.h"
#include "support/HttpTestServer.h"

namespace {

using qvtest::expectSameBox;
using qvtest::expectSameScene;

constexpr const char* kScene = R"(
WorldInfo { title "Round trip" }
DEF Entry Viewpoint { position 0 1.6 10 description "Entry" }
DEF Top Viewpoint { position 0 20 0 orientation 1 0 0 -1.5708 description "Top" }
NavigationInfo { type "EXAMINE" }
Background { skyColor 0.1 0.2 0.3 }
Fog { color 1 1 1 visibilityRange 500 }
DEF Arm Transform {
  translation 1 2 3 rotation 0 1 0 0.2 scale 1 2 1
  children [
    DEF Ball Shape {
      appearance Appearance { material DEF Red Material { diffuseColor 1 0 0 } }
      geometry Sphere { radius 0.5 }
    }
    Transform { translation 3 0 0 rotation 1 0 0 -0.2 children USE Ball }
  ]
}
Shape {
  appearance Appearance { material USE Red }
  geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0] } coordIndex [0 1 2 -1] }
}
Transform { translation -4 0 0 children Shape { geometry Text { string ["a \"quoted\" word", "back\\slash"] } } }
DEF Touch TouchSensor {}
DEF Logic Script {
  url [ "logic.js" "javascript: function go(v) { }" ]
  directOutput TRUE
  eventIn SFBool go
  field SFNode target USE Arm
  eventOut SFVec3f moved
}
ROUTE Touch.isActive TO Logic.go
)";

struct Case {
    const char* world;
    const char* start;  // how the saved file starts after its header
};

// Every DEF name of the file is one VRML97 allows (and no '+').
void expectValidNames(const std::string& text) {
    static const QRegularExpression def(R"((?:DEF|USE)\s+(\S+))");
    static const QRegularExpression valid(
        R"(^[^\x00-\x20"#',.\[\\\]{}+\x7f0-9\-][^\x00-\x20"#',.\[\\\]{}+\x7f]*$)");
    auto it = def.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(valid.match(name).hasMatch()) << name.toStdString();
    }
}

class WorldWriterTest : public qvtest::WorldWriterFixture {};

TEST_F(WorldWriterTest, TheSavedWorldReadsBackAsTheSameScene) {
    ASSERT_TRUE(loadAll(world("w.wrl", kScene)));
    const Shown before = shown();
    const std::string text = save(dir.file("saved.wrl"));

    EXPECT_EQ(text.rfind("#VRML V2.0 utf8\n", 0), 0u);
    EXPECT_EQ(text.find("Group {"), std::string::npos);  // no wrapper around the world
    EXPECT_NE(text.find("\nBackground {"), std::string::npos);
    EXPECT_NE(text.find("\nFog {"), std::string::npos);
    EXPECT_EQ(text.find("Bound"), std::string::npos);  // the browser's own kinds of them
    EXPECT_NE(text.find("USE Ball"), std::string::npos);
    EXPECT_NE(text.find("USE Red"), std::string::npos);
    EXPECT_NE(text.find("url [ \"logic.js\",\n    \"javascript: function go(v) { }\" ]"),
              std::string::npos);  // a Script's own, as it was
    EXPECT_NE(
        text.find("eventIn SFBool go\n  field SFNode target USE Arm\n  eventOut SFVec3f moved"),
        std::string::npos);
    EXPECT_NE(text.find("ROUTE Touch.isActive TO Logic.go"), std::string::npos);
    expectValidNames(text);

    ASSERT_TRUE(reload(dir.file("saved.wrl")));
    expectSameScene(shown(), before);

    auto* arm = dynamic_cast<SoVRMLTransform*>(named("Arm"));
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->translation.getValue(), SbVec3f(1, 2, 3));
    EXPECT_EQ(arm->scale.getValue(), SbVec3f(1, 2, 1));
    EXPECT_TRUE(arm->rotation.getValue().equals(SbRotation(SbVec3f(0, 1, 0), 0.2f), 1e-7f));
    const std::vector<SoNode*> texts = nodesOf(SoVRMLText::getClassTypeId());
    ASSERT_EQ(texts.size(), 1u);
    const SoMFString& strings = static_cast<SoVRMLText*>(texts[0])->string;
    ASSERT_EQ(strings.getNum(), 2);
    EXPECT_STREQ(strings[0].getString(), "a \"quoted\" word");
    EXPECT_STREQ(strings[1].getString(), "back\\slash");
}

TEST_F(WorldWriterTest, RoutesAndSharingKeepTheAnimationRunning) {
    // The ROUTE names the first T; the second T needs a name of its own.
    ASSERT_TRUE(loadAll(world("anim.wrl", R"(
DEF T Transform { children DEF Box1 Shape { geometry Box {} } }
DEF Clock TimeSensor { cycleInterval 2 loop TRUE }
DEF Path PositionInterpolator { key [0 1] keyValue [0 0 0, 10 0 0] }
ROUTE Clock.fraction_changed TO Path.set_fraction
ROUTE Path.value_changed TO T.set_translation
DEF T Transform { translation 0 -5 0 children USE Box1 }
)")));
    const std::string text = save(dir.file("saved.wrl"));
    EXPECT_NE(text.find("ROUTE Clock.fraction_changed TO Path.set_fraction"), std::string::npos);
    EXPECT_NE(text.find("ROUTE Path.value_changed TO T.translation"), std::string::npos);
    EXPECT_NE(text.find("DEF T_1 Transform"), std::string::npos) << text;
    EXPECT_EQ(text.find("ROUTE"), text.find("\nROUTE") + 1);  // at the top level
    EXPECT_GT(text.find("ROUTE"), text.rfind("DEF T"));       // after the nodes they name

    ASSERT_TRUE(reload(dir.file("saved.wrl")));
    auto* moving = dynamic_cast<SoVRMLTransform*>(named("T"));
    auto* still = dynamic_cast<SoVRMLTransform*>(named("T_1"));
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(still, nullptr);
    const float x = moving->translation.getValue()[0];
    letTimePass(300);
    EXPECT_NE(moving->translation.getValue()[0], x);
    EXPECT_EQ(still->translation.getValue(), SbVec3f(0, -5, 0));
}

TEST_F(WorldWriterTest, ProtosComeFirstAndKeepTheirBodiesInterfacesAndRoutes) {
    dir.write("tex/a.png", qvtest::pngBytes(qRgb(255, 0, 0)));
    dir.write("tex/b.png", qvtest::pngBytes(qRgb(0, 0, 255)));
    ASSERT_TRUE(loadAll(world("protos.wrl", R"(
PROTO Fader [
  exposedField SFColor color 1 0 0
  field SFTime period 1
  exposedField MFString tex "tex/a.png"
  eventOut SFFloat level
] {
  Shape {
    appearance Appearance {
      material DEF Mat Material { diffuseColor IS color }
      texture ImageTexture { url IS tex }
    }
    geometry Box {}
  }
  DEF Clock TimeSensor { cycleInterval IS period loop TRUE }
  DEF Fade ScalarInterpolator { key [0 1] keyValue [0 0.8] value_changed IS level }
  ROUTE Clock.fraction_changed TO Fade.set_fraction
  ROUTE Fade.value_changed TO Mat.set_transparency
}
PROTO Pair [ exposedField SFColor color 0 1 0 ] {
  Group { children [
    Fader { color IS color }
    Transform { translation 3 0 0 children Fader { color 0 0 1 tex "tex/b.png" } }
  ] }
}
DEF One Fader { color 1 1 0 }
Transform { translation 0 5 0 children DEF Two Pair {} }
)")));
    const Shown before = shown();
    const std::string text = save(folder("out") + "/saved.wrl");

    const auto fader = text.find("PROTO Fader [");
    const auto pair = text.find("PROTO Pair [");
    ASSERT_NE(fader, std::string::npos);
    ASSERT_NE(pair, std::string::npos);
    EXPECT_LT(fader, pair);
    EXPECT_LT(pair, text.find("DEF One Fader"));
    EXPECT_NE(text.find("ROUTE Clock.fraction_changed TO Fade.set_fraction", fader),
              std::string::npos);
    EXPECT_NE(text.find("diffuseColor IS color"), std::string::npos);
    EXPECT_NE(text.find("value_changed IS level"), std::string::npos);
    EXPECT_NE(text.find("exposedField MFString tex [ \"../tex/a.png\" ]"), std::string::npos);
    EXPECT_NE(text.find("tex [ \"../tex/b.png\" ]"),
              std::string::npos);                                     // an instance inside a body
    EXPECT_NE(text.find("color IS color", pair), std::string::npos);  // a nested instance's IS
    expectValidNames(text);

    ASSERT_TRUE(reload(dir.file("out/saved.wrl")));
    expectSameScene(shown(), before);
    EXPECT_TRUE(warnings().empty()) << warnings().front();  // the textures load from out/
    // The ROUTEs of the body run in each instance.
    const std::vector<SoNode*> materials = nodesOf(SoVRMLMaterial::getClassTypeId());
    ASSERT_EQ(materials.size(), 3u);
    std::vector<float> first;
    for (SoNode* m : materials) {
        first.push_back(static_cast<SoVRMLMaterial*>(m)->transparency.getValue());
    }
    letTimePass(300);
    for (std::size_t i = 0; i < materials.size(); ++i) {
        EXPECT_NE(static_cast<SoVRMLMaterial*>(materials[i])->transparency.getValue(), first[i]);
    }
}

TEST_F(WorldWriterTest, AddedNodesAndRecordedViewpointsAreSaved) {
    ASSERT_TRUE(loadAll(world("w.wrl", kScene)));
    browser->addNode(browser->createFromString("PointLight { location 0 5 0 intensity 0.5 }"));
    browser->addNode(browser->createFromString(R"(
DEF Sky Background { skyColor 1 0 0 }
DEF Seen VisibilitySensor { size 100 100 100 }
ROUTE Seen.isActive TO Sky.set_bind
)"));
    browser->setCamera({1, 2, 30, 0, 1, 0, 0.5f});
    browser->recordViewpoint("Front+Back.view #2");
    std::vector<std::string> viewpoints = browser->viewpointNames();
    const std::string text = save(dir.file("saved.wrl"));
    EXPECT_NE(text.find("ROUTE Seen.isActive TO Sky.set_bind"), std::string::npos);
    expectValidNames(text);

    ASSERT_TRUE(reload(dir.file("saved.wrl")));
    EXPECT_EQ(browser->viewpointNames(), viewpoints);
    ASSERT_TRUE(browser->bindViewpoint("Front+Back.view #2"));
    qvtest::waitUntil([&] { return std::abs(browser->camera().posZ - 30) < 1e-3f; }, 3000);
    EXPECT_NEAR(browser->camera().posX, 1, 1e-3f);
    EXPECT_NEAR(browser->camera().posZ, 30, 1e-3f);
    const std::vector<SoNode*> lights = nodesOf(SoVRMLPointLight::getClassTypeId());
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<SoVRMLPointLight*>(lights[0])->intensity.getValue(), 0.5f);
    EXPECT_EQ(nodesOf(SoVRMLVisibilitySensor::getClassTypeId()).size(), 1u);
    EXPECT_NE(named("Sky"), nullptr);
}

// The engine reads a lone group as itself and puts a group of its own
// around a lone other node; neither gains or loses a group in the file.
TEST_F(WorldWriterTest, AWorldOfOneNodeStaysOneNode) {
    const Case worlds[] = {
        {"Shape { geometry Box {} }", "Shape {"},
        {"DEF Only Transform { children Shape { geometry Box {} } }", "DEF Only Transform {"},
    };
    for (const Case& w : worlds) {
        make({});
        ASSERT_TRUE(loadAll(world("one.wrl", w.world)));
        const Shown before = shown();
        const std::string text = save(dir.file("saved.wrl"));
        EXPECT_EQ(text.rfind(std::string("#VRML V2.0 utf8\n\n") + w.start, 0), 0u) << text;
        EXPECT_EQ(text.find("Group"), std::string::npos);
        ASSERT_TRUE(reload(dir.file("saved.wrl")));
        expectSameScene(shown(), before);
    }
}

TEST_F(WorldWriterTest, AVrml1WorldIsSavedAsVrml1) {
    dir.write("tex/a.png", qvtest::pngBytes(qRgb(255, 255, 0)));
    dir.write("parts/one.wrl",
              "#VRML V1.0 ascii\nSeparator { Cube {} }\n");  // the WWWInline's file
    ASSERT_TRUE(loadAll(dir.write("v1.wrl", R"(#VRML V1.0 ascii
Separator {
  DEF Cam PerspectiveCamera { position 0 0 10 }
  DEF Red Material { diffuseColor 1 0 0 }
  Separator { Texture2 { filename "tex/a.png" } Cube {} }
  Separator { Translation { translation 3 0 0 } USE Red Sphere {} }
  WWWInline { name "parts/one.wrl" }
}
)")));
    const Shown before = shown();
    const std::string text = save(folder("sub") + "/saved.wrl");
    EXPECT_EQ(text.rfind("#VRML V1.0 ascii\n", 0), 0u);
    EXPECT_NE(text.find("filename \"../tex/a.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("name \"../parts/one.wrl\""), std::string::npos);
    EXPECT_NE(text.find("USE Red"), std::string::npos);
    expectValidNames(text);

    ASSERT_TRUE(reload(dir.file("sub/saved.wrl")));
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    expectSameScene(shown(), before);
}

// A world whose images, Inline, links and background refer to files next to it.
class WorldWriterPlacesTest : public qvtest::WorldWriterFixture {
  protected:
    void SetUp() override {
        WorldWriterFixture::SetUp();
        dir.write("w/tex/a.png", qvtest::pngBytes(qRgb(0, 255, 0)));
        dir.write("w/parts/inl.wrl",
                  "#VRML V2.0 utf8\nShape { appearance Appearance { texture ImageTexture { url "
                  "\"../tex/a.png\" } } geometry Box { size 4 4 4 } }\n");
        ASSERT_TRUE(loadAll(dir.write("w/world.wrl", R"(#VRML V2.0 utf8
DEF Top Viewpoint { position 0 0 20 }
Background { frontUrl "tex/a.png" }
Inline { url "parts/inl.wrl" }
Anchor { url ["other.wrl#View", "#Top"] children Shape { geometry Sphere {} } }
Shape { appearance Appearance { texture ImageTexture { url "tex/a.png" } } geometry Cone {} }
)")));
        ASSERT_TRUE(warnings().empty()) << warnings().front();
        before_ = shown();
    }

    Shown before_;
};

TEST_F(WorldWriterPlacesTest, ReferencesResolveFromASubfolderAndASiblingFolder) {
    const struct {
        const char* path;
        const char* texture;
        const char* inlined;
        const char* link;
    } places[] = {
        {"w/sub/saved.wrl", "\"../tex/a.png\"", "\"../parts/inl.wrl\"", "\"../other.wrl#View\""},
        {"other/saved.wrl", "\"../w/tex/a.png\"", "\"../w/parts/inl.wrl\"",
         "\"../w/other.wrl#View\""},
    };
    for (const auto& place : places) {
        make({});
        ASSERT_TRUE(loadAll(dir.file("w/world.wrl")));
        folder(QFileInfo(place.path).path().toStdString());
        const std::string text = save(dir.file(place.path));
        EXPECT_NE(text.find(std::string("frontUrl [ ") + place.texture), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("url [ ") + place.texture), std::string::npos);
        EXPECT_NE(text.find(std::string("url [ ") + place.link + ", \"#Top\" ]"),
                  std::string::npos);
        EXPECT_NE(text.find(std::string("url [ ") + place.inlined + " ]"), std::string::npos);
        ASSERT_TRUE(reload(dir.file(place.path))) << place.path;
        EXPECT_TRUE(warnings().empty()) << place.path << ": " << warnings().front();
        const Shown after = shown();
        EXPECT_EQ(after.inlines, before_.inlines);
        EXPECT_EQ(after.nodes, before_.nodes) << place.path;  // the Inline's content came in
        expectSameBox(after.box, before_.box);
    }
}

TEST_F(WorldWriterPlacesTest, ResourcesOfAWorldFromTheWebStayOnTheWeb) {
    qvtest::HttpTestServer server;
    server.serveFolder(dir.file("w"));
    const std::string localTexture = dir.file("w/tex/a.png");
    dir.write("w/web.wrl",
              "#VRML V2.0 utf8\n"
              "Inline { url \"parts/inl.wrl\" }\n"
              "Shape { appearance Appearance { texture ImageTexture { url \"file://" +
                  localTexture + "\" } } geometry Box {} }\n");
    make({});
    ASSERT_TRUE(loadAll(server.url("/web.wrl")));
    const Shown web = shown();
    const std::string text = save(dir.file("w/saved.wrl"));
    EXPECT_NE(text.find("url [ \"" + server.url("/parts/inl.wrl") + "\" ]"), std::string::npos)
        << text;
    EXPECT_NE(text.find("url [ \"file://" + localTexture + "\" ]"),
              std::string::npos);  // not made relative
    ASSERT_TRUE(reload(dir.file("w/saved.wrl")));
    EXPECT_EQ(shown().nodes, web.nodes);  // the Inline came over the web again
}

}  // namespace
