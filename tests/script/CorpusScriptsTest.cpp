// The script test worlds of the shared corpus (freewrl's Javascript_tests):
// after a second of running, each box shows what the world's script gives
// it. Worlds that depend on nodes outside VRML97 or on a script being called
// without events are checked for what VRML97 makes of them.
#include <Inventor/SbRotation.h>
#include <Inventor/VRMLnodes/SoVRMLColorInterpolator.h>
#include <Inventor/VRMLnodes/SoVRMLPixelTexture.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLSwitch.h>
#include <Inventor/fields/SoMFFloat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ScriptFixture.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"

namespace {

constexpr int kRunMs = 1000;
constexpr float kNear = 0.15f;  // a frame or two behind the colour it follows

std::string testsFolder() {
    const char* env = std::getenv("QUORVANE_CORPUS");
    const std::string corpus = env != nullptr ? env : qvtest::sourcePath("../shared/corpus");
    const std::string folder = corpus + "/freewrl-tests/freewrl/tests/Javascript_tests";
    return std::filesystem::exists(folder) ? folder : std::string();
}

class CorpusScriptsTest : public qvtest::ScriptFixture {
  protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        browser->setViewportSize(200, 200);
        folder = testsFolder();
        if (folder.empty()) {
            GTEST_SKIP() << "no corpus (set QUORVANE_CORPUS or put it in ../shared/corpus)";
        }
    }
    // Loads the world and lets it run for a second.
    void run(const std::string& name) {
        ASSERT_TRUE(load(folder + "/" + name)) << name;
        qvtest::runFor(kRunMs);
        for (const auto& e : events) {
            EXPECT_EQ(e.text.find("Script"), std::string::npos) << name << ": " << e.text;
        }
    }
    static bool near(const SbColor& a, const SbColor& b) { return (a - b).length() < kNear; }
    std::string folder;
};

TEST_F(CorpusScriptsTest, SFColorBoxesTakeTheChannelsOfTheCyclingColour) {
    run("SFColor.wrl");
    const SbColor c = colour("MAT");
    EXPECT_TRUE(near(colour("RED"), SbColor(c[0], 0, 0)));
    EXPECT_TRUE(near(colour("GREEN"), SbColor(0, c[1], 0)));
    EXPECT_TRUE(near(colour("BLUE"), SbColor(0, 0, c[2])));
    EXPECT_TRUE(near(colour("INVERSE"), SbColor(1, 1, 1) - c));
    EXPECT_EQ(colour("HSV"), colour("RED"));  // set through HSV from the red one
    EXPECT_GT(colour("RED")[0] + colour("GREEN")[1] + colour("BLUE")[2], 0.5f);
}

TEST_F(CorpusScriptsTest, MFColorAndMFFloatScriptsRewriteTheInterpolators) {
    run("MFColor.wrl");
    auto* left = node<SoVRMLColorInterpolator>("LEFTPATH");
    auto* right = node<SoVRMLColorInterpolator>("RIGHTPATH");
    ASSERT_EQ(left->keyValue.getNum(), 3);
    ASSERT_EQ(right->keyValue.getNum(), 3);
    EXPECT_EQ(left->keyValue[2], SbColor(0, 1, 1));         // black to cyan
    EXPECT_EQ(right->keyValue[1], SbColor(0.5f, 0.5f, 0));  // black to yellow
    EXPECT_EQ(right->keyValue[2], SbColor(1, 1, 0));
    EXPECT_EQ(colour("RIGHTAPP")[2], 0.0f);
    EXPECT_EQ(colour("LEFTAPP")[0], 0.0f);

    run("MFFloat.wrl");
    const auto& key = static_cast<SoMFFloat*>(node("RIGHTPATH")->getField("key"))->getValues(0);
    EXPECT_EQ(key[1], 0.5f);  // the colour comes up slower on the right
    EXPECT_EQ(static_cast<SoMFFloat*>(node("LEFTPATH")->getField("key"))->getValues(0)[1], 0.1f);
}

TEST_F(CorpusScriptsTest, SFFloatSFRotationAndSFVec3fScriptsMoveTheirShapes) {
    run("SFFloat.wrl");
    EXPECT_NE(node<SoVRMLTransform>("BOX")->rotation.getValue(), SbRotation::identity());

    run("SFRotation.wrl");
    SbVec3f axis, axis2;
    float angle = 0, angle2 = 0;
    node<SoVRMLTransform>("BOX")->rotation.getValue().getValue(axis, angle);
    node<SoVRMLTransform>("BOX2")->rotation.getValue().getValue(axis2, angle2);
    EXPECT_NEAR(axis2[0], 1.0f, 1e-4);  // about x, by the left box's angle
    EXPECT_GT(angle2, 0.0f);

    run("SFVec3f.wrl");
    const SbVec3f a = translation("SHAPE1");
    const SbVec3f b = translation("SHAPE2");
    EXPECT_NEAR(a[0], -b[0], 1e-4);
    EXPECT_NEAR(a[1] - b[1], 4.0f, 1e-4);
    EXPECT_NEAR(a[2], b[2], 1e-4);
    EXPECT_NE(a, SbVec3f(0, 0, 0));
}

TEST_F(CorpusScriptsTest, SFInt32SFImageAndSFNodeScriptsFillTheirNodes) {
    run("SFInt32.wrl");
    const int first = node<SoVRMLSwitch>("SWITCH")->whichChoice.getValue();
    EXPECT_GE(first, 0);  // a quarter of the cycle each
    EXPECT_TRUE(qvtest::waitUntil(
        [&] { return node<SoVRMLSwitch>("SWITCH")->whichChoice.getValue() != first; }, 3000));
    EXPECT_EQ(node<SoVRMLSwitch>("SWITCH2")->whichChoice.getValue(),
              node<SoVRMLSwitch>("SWITCH")->whichChoice.getValue());

    run("SFImage.wrl");
    SbVec2s coneSize, boxSize;
    int coneComp = 0, boxComp = 0;
    const unsigned char* cone =
        node<SoVRMLPixelTexture>("CONE_TEXTURE")->image.getValue(coneSize, coneComp);
    const unsigned char* box =
        node<SoVRMLPixelTexture>("BOX_TEXTURE")->image.getValue(boxSize, boxComp);
    ASSERT_EQ(coneSize, SbVec2s(10, 10));
    ASSERT_EQ(coneComp, 1);
    ASSERT_EQ(boxSize, coneSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cone), 100),
              std::string(reinterpret_cast<const char*>(box), 100));

    run("SFNode.wrl");
    SoNode* made = node<SoVRMLShape>("BOX1")->geometry.getValue();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made->getTypeId().getName().getString()), "VRMLCylinder");
    EXPECT_EQ(node<SoVRMLShape>("BOX2")->geometry.getValue(), made);
    EXPECT_EQ(node<SoVRMLShape>("BOX4")->geometry.getValue(), made);
    EXPECT_EQ(node<SoVRMLShape>("BOX3")->geometry.getValue(), nullptr);
}

TEST_F(CorpusScriptsTest, SFTimeMovesTheBallWhenItIsClicked) {
    run("SFTime.wrl");
    const SbVec3f before = translation("BALL");
    browser->mousePress(QPoint(100, 100), vrml::MouseButton::Left, Qt::NoModifier);
    browser->mouseRelease(QPoint(100, 100), vrml::MouseButton::Left, Qt::NoModifier);
    EXPECT_TRUE(qvtest::waitUntil([&] { return translation("BALL") != before; }, 3000));
    EXPECT_GE(said(vrml::BrowserEvent::Kind::Message, "touched at "), 1);
}

// These worlds call on nodes VRML97 does not have (IntegerSequencer,
// TextureCoordinateGenerator, PositionInterpolator2D), or expect
// eventsProcessed() every frame without any event: their scripts load and
// wait, and nothing of theirs goes wrong.
TEST_F(CorpusScriptsTest, WorldsBeyondVrml97LoadAndTheirScriptsWait) {
    for (const char* name : {"MFInt32.wrl", "MFRotation.wrl", "SFBool.wrl", "SFString.wrl",
                             "SFVec2f.wrl", "addDelRoute.wrl"}) {
        run(name);
        EXPECT_FALSE(browser->isBusy()) << name;
    }
}

}  // namespace
