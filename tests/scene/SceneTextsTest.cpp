// The generated VRML texts and names, character for character.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/fields/SoMFString.h>

#include <cstdio>

#include "scene/AvatarCommands.h"
#include "scene/BinFolderText.h"
#include "scene/Ground.h"
#include "scene/PointLight.h"
#include "scene/PrintedNumber.h"
#include "scene/RenderCommands.h"
#include "scene/Sky.h"
#include "support/TempDir.h"
#include "vrml/Engine.h"
#include "vrml/fetch/Url.h"

namespace {

// A bin folder that holds the three images: the texts name its files.
const std::string& Bin() {
    static const qvtest::TempDir dir;
    static const std::string bin = [] {
        for (const char* image : {"groundmud.jpg", "spacebig.jpg", "spacetop.jpg"}) {
            dir.write(std::string("bin/") + image, "");
        }
        return dir.file("bin");
    }();
    return bin;
}

std::string BinUrl(const char* image) {
    return "file://" + Bin() + "/" + image;
}

std::string LightWith(const std::string& location, const std::string& radius) {
    return "DEF lightsNode PointLight {ambientIntensity 1 color 1 1 1 location " + location +
           " intensity 0.4 radius " + radius + " on TRUE}";
}

std::string GroundWith(const std::string& points) {
    return "DEF groundNode Transform {children [DEF GroundShape Shape {appearance Appearance "
           "{material Material {diffuseColor 0.2 1 0.2}texture ImageTexture {url "
           "\"" +
           BinUrl("groundmud.jpg") +
           "\"}} geometry IndexedFaceSet {coord Coordinate {point "
           "[" +
           points + "]}coordIndex [0,1,2,3]}}]}";
}

TEST(SceneTextsTest, LightStandsOnTheThinnestAxisAndLaterTestsWinTies) {
    struct Case {
        SceneExtents extents;
        const char* location;
        const char* radius;
    };
    const Case cases[] = {
        {{10, 2, 6}, "0 8.000000 0", "9.200000"},
        {{1, 4, 6}, "5.000000 0 0", "7.500000"},
        {{2, 2, 6}, "0 4.000000 0", "4.600000"},
        {{0, 0, 0}, "0 0 0.000000", "0.000000"},
        {{4, 6, 2}, "0 0 5.000000", "7.500000"},
        // The sum is exact in double; the radius starts from d as a float.
        {{1, 2, 16777215}, "8388608.500000 0 0", "12582912.000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointLightText(c.extents), LightWith(c.location, c.radius))
            << c.extents.ex << " " << c.extents.ey << " " << c.extents.ez;
    }
}

TEST(SceneTextsTest, GroundIsASquareOfTheLargerHorizontalExtentWithSignsWrittenInFront) {
    EXPECT_EQ(GroundText({10, 2, 6}, Bin()),
              GroundWith("-20.000000 0 -20.000000,-20.000000 0 20.000000,"
                         "20.000000 0 20.000000,20.000000 0 -20.000000"));
    EXPECT_EQ(GroundText({0, 0, 0}, Bin()), GroundWith("-0.000000 0 -0.000000,-0.000000 0 0.000000,"
                                                       "0.000000 0 0.000000,0.000000 0 -0.000000"));
    // z larger, equal extents, and a tall world: only the larger of x and z counts.
    EXPECT_EQ(GroundText({1, 0, 3}, Bin()), GroundText({3, 0, 3}, Bin()));
    EXPECT_EQ(GroundText({3, 500, 1}, Bin()), GroundText({3, 0, 3}, Bin()));
    EXPECT_NE(GroundText({3, 0, 3}, Bin()).find("[-6.000000 0 -6.000000,"), std::string::npos);
}

TEST(SceneTextsTest, SkyTextHasItsExactSpacing) {
    const std::string text = SkyText({"1.000000", "2.000000", "3.000000"}, Bin());
    EXPECT_EQ(text,
              "DEF B23 Background {"
              "frontUrl  \"" +
                  BinUrl("spacebig.jpg") + "\" backUrl  \"" + BinUrl("spacebig.jpg") +
                  "\" leftUrl  \"" + BinUrl("spacebig.jpg") + "\" rightUrl  \"" +
                  BinUrl("spacebig.jpg") + "\" topUrl  \"" + BinUrl("spacetop.jpg") +
                  "\"  bottomUrl \"\" } "
                  "DEF VS VisibilitySensor {center 1.000000 2.000000 3.000000 enabled TRUE "
                  "size 100 100 100 }ROUTE VS.isActive TO B23.set_bind");
}

TEST(SceneTextsTest, NumbersPrintAsPercentF) {
    EXPECT_EQ(PrintFixed(1), "1.000000");
    EXPECT_EQ(PrintFixed(-2.5), "-2.500000");
    EXPECT_EQ(PrintFixed(-0.0), "-0.000000");
    EXPECT_EQ(PrintFixed(1e20), "100000000000000000000.000000");
    // The same digits as the C runtime, rounding included.
    for (const double v : {0.0000005, 0.0000015, 2.0000025, 9.2, 1.15 * 8, 0.1f * 3.0, -1e-9}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%f", v);
        EXPECT_EQ(PrintFixed(v), expected) << v;
    }
}

TEST(SceneTextsTest, AvatarUrlsCarryTheIndexOnlyAboveZero) {
    EXPECT_EQ(AvatarUrl("http://h:8", 0), "http://h:8/plat/avatar.wrl");
    EXPECT_EQ(AvatarUrl("http://h:8", 1), "http://h:8/plat/avatar1.wrl");
    EXPECT_EQ(AvatarUrl("http://h:8", 7), "http://h:8/plat/avatar7.wrl");
}

TEST(SceneTextsTest, RenderModesCycleAndOtherNamesStay) {
    EXPECT_EQ(NextRenderMode("Wireframe"), "Vertices");
    EXPECT_EQ(NextRenderMode("Vertices"), "Flat");
    EXPECT_EQ(NextRenderMode("Flat"), "Gouraud");
    EXPECT_EQ(NextRenderMode("Gouraud"), "Wireframe");
    for (const char* other : {"wireframe", "", "Phong", "Gouraud "}) {
        EXPECT_EQ(NextRenderMode(other), "") << other;
    }
}

// Parses VRML text with the engine and hands the scene to look.
template <class Look>
std::string ParsedThen(const std::string& text, Look look) {
    vrml::initEngine();
    const std::string withHeader = "#VRML V2.0 utf8\n" + text;
    SoInput in;
    in.setBuffer(withHeader.data(), withHeader.size());
    SoVRMLGroup* root = SoDB::readAllVRML(&in);
    if (root == nullptr) {
        return "(no scene)";
    }
    root->ref();
    const std::string found = look();
    root->unref();
    return found;
}

std::string FirstOf(const SoMFString& urls) {
    return urls.getNum() > 0 ? urls[0].getString() : "(no url)";
}

TEST(SceneTextsTest, ABinFolderOfAnyNameIsNamedAsTheLocalFile) {
    EXPECT_EQ(EscapeVrmlString(R"(a "b" \c)"), R"(a \"b\" \\c)");
    const qvtest::TempDir dir;
    const std::string folder = dir.file(R"(a "b" \c #1 50%)");
    dir.write(R"(a "b" \c #1 50%/spacetop.jpg)", "");
    dir.write(R"(a "b" \c #1 50%/groundmud.jpg)", "");
    // The engine reads back one URL that names exactly the folder's file.
    const auto topUrl = [] {
        SoNode* sky = SoNode::getByName("B23");
        return FirstOf(*static_cast<SoMFString*>(sky->getField("topUrl")));
    };
    const std::string sky = ParsedThen(SkyText({"0", "0", "0"}, folder), topUrl);
    EXPECT_EQ(sky.rfind("file:///", 0), 0u) << sky;
    EXPECT_EQ(vrml::localPath(sky), folder + "/spacetop.jpg") << sky;
    const auto textureUrl = [] {
        auto* shape = static_cast<SoVRMLShape*>(SoNode::getByName("GroundShape"));
        auto* look = static_cast<SoVRMLAppearance*>(shape->appearance.getValue());
        return FirstOf(static_cast<SoVRMLImageTexture*>(look->texture.getValue())->url);
    };
    const std::string ground = ParsedThen(GroundText({1, 1, 1}, folder), textureUrl);
    EXPECT_EQ(vrml::localPath(ground), folder + "/groundmud.jpg") << ground;
}

}  // namespace
