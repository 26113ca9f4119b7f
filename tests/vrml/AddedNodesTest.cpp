// Nodes added to a running world and taken out again: the camera stays where
// the user took it, and what an added Inline brought (its viewpoints) goes
// with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BrowserFixture.h"

namespace {

constexpr const char* kWorld = R"(
Viewpoint { position 0 1.6 10 description "Entry" }
Shape { geometry Box { size 4 1 4 } }
)";

class AddedNodesTest : public qvtest::BrowserFixture {
  protected:
    bool cameraAt(const vrml::ViewRecord& want) const {
        const vrml::ViewRecord now = browser->camera();
        return std::fabs(now.posX - want.posX) < 1e-4f && std::fabs(now.posY - want.posY) < 1e-4f &&
               std::fabs(now.posZ - want.posZ) < 1e-4f && std::fabs(now.angle - want.angle) < 1e-4f;
    }
};

TEST_F(AddedNodesTest, AddingOrRemovingNodesNeverMovesTheCamera) {
    dir.write("hud.wrl", R"(#VRML V2.0 utf8
DEF S ProximitySensor { size 100000 100000 100000 }
DEF F Transform { children Transform { translation 0 -0.3 -1.6 children Shape { geometry Box { size 0.7 0.1 0.01 } } } }
ROUTE S.position_changed TO F.set_translation
ROUTE S.orientation_changed TO F.set_rotation
)");
    ASSERT_TRUE(load(world("w.wrl", kWorld)));
    const vrml::ViewRecord moved{3, 2, 7, 0, 1, 0, 0.4f};
    browser->setCamera(moved);
    for (const std::string& fragment :
         {std::string("DEF Ground Transform { translation 0 -1 0 children Shape { geometry Box "
                      "{ size 400 0.1 400 } } }"),
          "Inline { url \"" + dir.file("hud.wrl") + "\" }"}) {
        const auto node = browser->createFromString(fragment);
        browser->addNode(node);
        qvtest::waitUntil([&] { return !browser->isBusy(); });
        qvtest::runFor(100);
        EXPECT_TRUE(cameraAt(moved)) << fragment;
        browser->removeNode(node);
        qvtest::runFor(100);
        EXPECT_TRUE(cameraAt(moved)) << fragment;
    }
}

TEST_F(AddedNodesTest, ARemovedInlineTakesItsViewpointsAlong) {
    dir.write("terrain.wrl",
              "#VRML V2.0 utf8\nViewpoint { description \"Over the hill\" }\n"
              "Shape { geometry Box { } }\n");
    ASSERT_TRUE(load(world("w.wrl", kWorld)));
    vrml::NodeHandle shown;
    for (int i = 0; i < 4; ++i) {  // each replaces the one before, as Open Terrain does
        if (shown) {
            browser->removeNode(shown);
        }
        shown = browser->createFromString("Inline { url \"" + dir.file("terrain.wrl") + "\" }");
        browser->addNode(shown);
        ASSERT_TRUE(qvtest::waitUntil([&] { return !browser->isBusy(); }));
    }
    const std::vector<std::string> names = browser->viewpointNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Over the hill"), 1);
    browser->removeNode(shown);
    EXPECT_EQ(browser->viewpointNames(), std::vector<std::string>{"Entry"});
}

}  // namespace
