// The vertical bar's scene commands on a real control without a window.
#include <gtest/gtest.h>

#include <Inventor/VRMLnodes/SoVRMLVisibilitySensor.h>

#include "SceneFixture.h"
#include "scene/PointLight.h"
#include "view/CommandIds.h"
#include "vrml/Browser.h"

namespace {

// A world whose box runs from (-5, -1, -3) to (5, 1, 3): extents 10, 2, 6.
constexpr char kTenBySix[] = "Shape { geometry Box { size 10 2 6 } }";

class SceneTogglesTest : public qvtest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        startHeadless();
    }
};

TEST_F(SceneTogglesTest, RenderModeStepsOnceACommandAndAvatarModeFlips) {
    ASSERT_TRUE(load(kTenBySix));
    ASSERT_EQ(control().GetRenderMode(), "Gouraud");
    for (const char* next : {"Wireframe", "Vertices", "Flat", "Gouraud", "Wireframe"}) {
        run(ID_RENDER_MODE);
        EXPECT_EQ(control().GetRenderMode(), next);
    }
    const bool before = control().GetAvatarMode();
    run(ID_AVATAR_MODE);
    EXPECT_EQ(control().GetAvatarMode(), !before);
    run(ID_AVATAR_MODE);
    EXPECT_EQ(control().GetAvatarMode(), before);
}

TEST_F(SceneTogglesTest, LightIsSizedFromTheWorldShownAddedRemovedAndAddedAgain) {
    ASSERT_TRUE(load(kTenBySix));
    run(ID_POINT_LIGHT);
    const std::string expected =
        "DEF lightsNode PointLight {ambientIntensity 1 color 1 1 1 location 0 8.000000 0 "
        "intensity 0.4 radius 9.200000 on TRUE}";
    ASSERT_EQ(boxes, std::vector<std::string>{expected});
    EXPECT_EQ(described("THELIGHT"), "PointLight lightsNode");
    EXPECT_EQ(g_sceneBox.minX, -5);
    EXPECT_EQ(g_sceneBox.maxZ, 3);
    const NodeHandle first = g_pLightNode;

    run(ID_POINT_LIGHT);
    EXPECT_EQ(described("THELIGHT"), "");
    EXPECT_EQ(boxes.size(), 1u);  // removing shows nothing

    run(ID_POINT_LIGHT);
    EXPECT_EQ(described("THELIGHT"), "PointLight lightsNode");
    EXPECT_NE(g_pLightNode, first);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(SceneTogglesTest, TheDecisionComesFromTheControlNotFromAFlag) {
    struct Case {
        unsigned id;
        const char* name;
        NodeHandle* slot;
    };
    ASSERT_TRUE(load(kTenBySix));
    for (const Case& c : {Case{ID_POINT_LIGHT, "THELIGHT", &g_pLightNode},
                          Case{ID_CREATE_GROUND, "THEGROUND", &g_pGroundNode},
                          Case{ID_CHANGE_SKY, "B2", &g_pSkyNode}}) {
        run(c.id);
        ASSERT_NE(described(c.name), "") << c.name;
        control().RemoveNode(*c.slot);  // gone by other means
        run(c.id);
        EXPECT_NE(described(c.name), "") << c.name << " is added again";
    }
    // Another world has none of them: each command adds again.
    ASSERT_TRUE(load(kTenBySix));
    for (const Case& c : {Case{ID_POINT_LIGHT, "THELIGHT", &g_pLightNode},
                          Case{ID_CREATE_GROUND, "THEGROUND", &g_pGroundNode},
                          Case{ID_CHANGE_SKY, "B2", &g_pSkyNode}}) {
        ASSERT_EQ(described(c.name), "") << c.name;
        run(c.id);
        EXPECT_NE(described(c.name), "") << c.name;
    }
}

TEST_F(SceneTogglesTest, GroundIsAddedWithoutAMessageAndRemovedAgain) {
    ASSERT_TRUE(load(kTenBySix));
    run(ID_CREATE_GROUND);
    EXPECT_EQ(described("THEGROUND"), "Transform groundNode");
    EXPECT_TRUE(boxes.empty());
    // The ground lies in y = 0 around the origin, 40 by 40.
    float lo[3], hi[3];
    control().GetBoundingBox(NodeHandle{}, 0, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    EXPECT_FLOAT_EQ(lo[0], -20);
    EXPECT_FLOAT_EQ(hi[2], 20);
    run(ID_CREATE_GROUND);
    EXPECT_EQ(described("THEGROUND"), "");
}

TEST_F(SceneTogglesTest, OverrideFilesReplaceTheGeneratedTextUpToAZeroByte) {
    struct Case {
        const char* what;
        unsigned id;
        const char* file;
        std::string content;
        const char* name;
        std::string described;  // what the control then holds under name
    };
    const std::string light = "DEF Lamp PointLight { location 1 2 3 }";
    const std::string disk = "DEF Disk Shape { geometry Cylinder { height 0.1 } }";
    const Case cases[] = {
        {"light", ID_POINT_LIGHT, "light.wrl", light, "THELIGHT", "PointLight Lamp"},
        {"light cut", ID_POINT_LIGHT, "light.wrl", light + std::string(1, '\0') + "DEF X Group {}",
         "THELIGHT", "PointLight Lamp"},
        {"disk", ID_CREATE_GROUND, "disk.wrl", disk, "THEGROUND", "Shape Disk"},
        {"disk cut", ID_CREATE_GROUND, "disk.wrl", disk + std::string(1, '\0') + "DEF X Group {}",
         "THEGROUND", "Shape Disk"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(kTenBySix));
        boxes.clear();
        dir.write("bin/" + std::string(c.file), c.content);
        run(c.id);
        EXPECT_EQ(described(c.name), c.described) << c.what;
        if (c.id == ID_POINT_LIGHT) {
            EXPECT_EQ(boxes, std::vector<std::string>{light}) << c.what;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.what;
        }
        QFile::remove(QString::fromStdString(dir.file("bin/" + std::string(c.file))));
    }
}

TEST_F(SceneTogglesTest, AnEmptyLightFileAddsAnEmptyTextAndAnUnreadableOneTheGeneratedLight) {
    ASSERT_TRUE(load(kTenBySix));
    dir.write("bin/light.wrl", "");
    run(ID_POINT_LIGHT);
    EXPECT_EQ(boxes, std::vector<std::string>{""});  // an empty file gives an empty text
    QFile::remove(QString::fromStdString(dir.file("bin/light.wrl")));

    // A folder of that name cannot be read: the generated text stays.
    ASSERT_TRUE(load(kTenBySix));
    boxes.clear();
    QDir().mkpath(QString::fromStdString(dir.file("bin/light.wrl")));
    run(ID_POINT_LIGHT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], PointLightText({10, 2, 6}));
}

TEST_F(SceneTogglesTest, NineAvatarsInARowWrapAroundToTheFirst) {
    OpenAppSettings()->setValue(kSettingLocalServer, "http://127.0.0.1:9");
    ASSERT_TRUE(load(kTenBySix));
    control().SetAvatarMode(false);
    for (int i = 0; i < 9; ++i) {
        run(ID_CHANGE_AVATAR);
    }
    OpenAppSettings()->remove(kSettingLocalServer);
    const std::string base = "http://127.0.0.1:9/plat/avatar";
    const std::vector<std::string> expected = {base + ".wrl",  base + "1.wrl", base + "2.wrl",
                                               base + "3.wrl", base + "4.wrl", base + "5.wrl",
                                               base + "6.wrl", base + "7.wrl", base + ".wrl"};
    EXPECT_EQ(boxes, expected);
    EXPECT_TRUE(control().GetAvatarMode());
    EXPECT_EQ(control().GetBrowser()->avatarUrl(), base + ".wrl");
    EXPECT_EQ(g_nAvatarIndex, 1);
}

// The centre of the newest sensor named VS.
SbVec3f SensorCentre() {
    auto* sensor = static_cast<SoVRMLVisibilitySensor*>(SoNode::getByName("VS"));
    return sensor != nullptr ? sensor->center.getValue() : SbVec3f(-1, -1, -1);
}

TEST_F(SceneTogglesTest, SkyReadsTheCameraEveryTimeAndCentresOnTheCameraOfItsCommand) {
    ASSERT_TRUE(load(kTenBySix));
    control().SetViewpoint(1, 2, 3, 0, 0, 1, 0, 0);
    run(ID_CHANGE_SKY);
    EXPECT_EQ(described("B2"), "Background B23, VisibilitySensor VS");
    EXPECT_EQ(SensorCentre(), SbVec3f(1, 2, 3));
    EXPECT_EQ(g_sceneBox.maxX, 5);  // refreshed when the sky is added
    EXPECT_TRUE(boxes.empty());

    g_sceneBox = {};
    control().SetViewpoint(4, 5, 6, 0, 1, 0, 0.5f, 0);
    run(ID_CHANGE_SKY);
    EXPECT_EQ(described("B2"), "");
    // Removing still saved the camera of that command, and left the box alone.
    EXPECT_EQ(g_savedViewpoint.posX, 4);
    EXPECT_EQ(g_savedViewpoint.posY, 5);
    EXPECT_EQ(g_savedViewpoint.posZ, 6);
    EXPECT_FLOAT_EQ(g_savedViewpoint.angle, 0.5f);
    EXPECT_EQ(g_sceneBox.maxX, 0);
    MoveCameraTo(control(), SavedViewpoint{});
    MoveCameraTo(control(), g_savedViewpoint);  // Show Last Viewpoint returns there
    float x = 0, y = 0, z = 0;
    control().GetViewpoint(&x, &y, &z, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(SbVec3f(x, y, z), SbVec3f(4, 5, 6));

    control().SetViewpoint(7, 8, 9, 0, 0, 1, 0, 0);
    run(ID_CHANGE_SKY);
    EXPECT_EQ(SensorCentre(), SbVec3f(7, 8, 9));
}

TEST_F(SceneTogglesTest, WithoutAControlTheCommandsDoNothing) {
    view.m_pControl.reset();
    for (unsigned id : {ID_RENDER_MODE, ID_AVATAR_MODE, ID_POINT_LIGHT, ID_CREATE_GROUND,
                        ID_CHANGE_AVATAR, ID_CHANGE_SKY}) {
        run(id);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_nAvatarIndex, 0);
    EXPECT_FALSE(g_pLightNode);
}

}  // namespace
