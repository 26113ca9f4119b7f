// Open Terrain: the terrain inline from the home-world host, each command
// replacing the terrain node added before.
#include <gtest/gtest.h>

#include "SceneViewFixture.h"
#include "scene/SceneCommands.h"
#include "scene/Terrain.h"
#include "support/EventLoop.h"
#include "support/HttpTestServer.h"
#include "view/AppSettings.h"
#include "view/CmdRouter.h"
#include "view/CommandIds.h"

namespace scenetest {
namespace {

TEST(TerrainTexts, TheInlineOfTheHomeHostsTerrainDocument) {
    EXPECT_EQ(TerrainUrl("http://h:8"), "http://h:8/vrml/wrl/index.wrl");
    EXPECT_EQ(TerrainUrl("http://h:8/"), "http://h:8/vrml/wrl/index.wrl");
    EXPECT_EQ(TerrainText("http://h/vrml/wrl/index.wrl"),
              "DEF TerrainVexora Transform{children[Inline {url "
              "\"http://h/vrml/wrl/index.wrl\"}]}");
}

class TerrainTest : public SceneViewTest {
  protected:
    void SetUp() override {
        SceneViewTest::SetUp();
        g_strTerrainState = "n";
        g_pTerrainNode = NodeHandle{};
    }
    void TearDown() override {
        commands.reset();
        SceneViewTest::TearDown();
    }
    void Attach() {
        commands = std::make_unique<CSceneCommands>(*view);
        router.SetChain({view.get()});
    }

    std::unique_ptr<CSceneCommands> commands;
    CCmdRouter router;
};

TEST_F(TerrainTest, EachOpenTerrainReplacesTheTerrainAddedBefore) {
    qvtest::HttpTestServer server;
    server.on("/vrml/wrl/index.wrl",
              {200, "model/vrml", "#VRML V2.0 utf8\nShape { geometry Box { size 50 1 50 } }\n"});
    SetSetting(kSettingHomeSite, server.baseUrl());
    ASSERT_TRUE(StartView(Control::Headless));
    Attach();
    ASSERT_TRUE(LoadWorld("w.wrl", "Shape { geometry Sphere { } }\n"));

    EXPECT_TRUE(router.Execute(ID_OPEN_TERRAIN));
    EXPECT_EQ(Ctl().GetWindowText(), "Please");
    EXPECT_EQ(g_strTerrainState, "y");
    const NodeHandle first = g_pTerrainNode;
    EXPECT_NE(Ctl().DescribeNode(first), "");
    EXPECT_TRUE(qvtest::waitUntil([&] { return server.requestCount("/vrml/wrl/index.wrl") == 1; }));

    router.Execute(ID_OPEN_TERRAIN);
    EXPECT_NE(g_pTerrainNode, first);
    EXPECT_EQ(Ctl().DescribeNode(first), "");  // removed
    EXPECT_NE(Ctl().DescribeNode(g_pTerrainNode), "");
    EXPECT_EQ(g_strTerrainState, "y");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TerrainTest, WithoutAControlNothingHappens) {
    ASSERT_TRUE(StartView(Control::None));
    Attach();
    router.Execute(ID_OPEN_TERRAIN);
    EXPECT_EQ(g_strTerrainState, "n");
}

}  // namespace
}  // namespace scenetest
