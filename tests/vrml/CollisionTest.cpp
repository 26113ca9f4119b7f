// WALK and FLY keep the viewer out of the world's geometry; WALK keeps it on
// the ground. EXAMINE goes through everything.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BrowserFixture.h"
#include "vrml/scene/Collider.h"

namespace {

// A floor whose top is at y 0, and what stands on it in front of a viewer
// who starts at z 6 looking down -z.
std::string onFloor(const std::string& type, const std::string& things,
                    const std::string& avatarSize = "0.25 1.6 0.75") {
    return "NavigationInfo { type \"" + type + "\" avatarSize [" + avatarSize +
           "] }\n"
           "Transform { translation 0 -0.05 0 children Shape { geometry Box { size 20 0.1 20 } } "
           "}\n" +
           things;
}

// A wall across the way, its near face at z 2.1.
const std::string kWall =
    "Transform { translation 0 1.5 2 children Shape { geometry Box { size 10 3 0.2 } } }";

class CollisionTest : public qvtest::BrowserFixture {
  protected:
    void SetUp() override {
        BrowserFixture::SetUp();
        browser->setViewportSize(200, 200);
    }

    void walkForward(int steps) {
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(browser->keyPress(Qt::Key_Up, Qt::NoModifier));
        }
    }

    void startAt(float y) { browser->setCamera(vrml::ViewRecord{0, y, 6, 0, 0, 1, 0}); }
};

struct WallCase {
    const char* name;
    const char* type;
    std::string things;
    bool blocks;
};

TEST_F(CollisionTest, AWallStopsTheViewerUnlessItsCollisionIsOff) {
    const WallCase cases[] = {
        {"wall", "WALK", kWall, true},
        {"flying", "FLY", kWall, true},
        {"examining", "EXAMINE", kWall, false},
        {"off", "WALK", "Collision { collide FALSE children " + kWall + " }", false},
        {"off-with-proxy", "WALK", "Collision { collide FALSE proxy " + kWall + " children [] }",
         false},
        {"proxy", "WALK", "Collision { proxy " + kWall + " children [] }", true},
        // The proxy stands in for the children: a proxy far away, a wall passed.
        {"proxy-elsewhere", "WALK",
         "Collision { proxy Transform { translation 0 0 -50 children Shape { geometry Box {} } } "
         "children " +
             kWall + " }",
         false},
    };
    int n = 0;
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(world("wall" + std::to_string(n++) + ".wrl", onFloor(c.type, c.things))));
        startAt(1.6f);
        walkForward(20);
        const float z = browser->camera().posZ;
        if (c.blocks) {
            // Stopped at its collision radius (0.25) in front of the wall.
            EXPECT_GT(z, 2.1f + 0.2f);
            EXPECT_LT(z, 2.1f + 0.6f);
        } else {
            EXPECT_LT(z, 1.9f);
        }
    }
}

TEST_F(CollisionTest, ASlantedWallIsSlidAlong) {
    const std::string slanted =
        "Transform { translation 0 1.5 2 rotation 0 1 0 0.6 children Shape { geometry Box { "
        "size 10 3 0.2 } } }";
    ASSERT_TRUE(load(world("slanted.wrl", onFloor("WALK", slanted))));
    startAt(1.6f);
    walkForward(14);
    const vrml::ViewRecord at = browser->camera();
    EXPECT_GT(std::fabs(at.posX), 1.0f);  // it moved sideways along the wall
    // and kept its radius (0.25) from the wall's face.
    const float fromFace = at.posX * std::sin(0.6f) + (at.posZ - 2) * std::cos(0.6f) - 0.1f;
    EXPECT_GT(fromFace, 0.24f);
    EXPECT_LT(fromFace, 0.6f);
}

struct GroundCase {
    const char* name;
    float startY;
    std::string things;
    float eyeY;       // where the eye ends
    bool getsAcross;  // the viewer ends beyond z 1
    std::string avatarSize = "0.25 1.6 0.75";
};

TEST_F(CollisionTest, WalkingKeepsTheEyeAboveTheGroundAndClimbsOnlyLowSteps) {
    // A block on the floor from z -1 to z 3, of the given height.
    auto block = [](float height) {
        return "Transform { translation 0 " + std::to_string(height / 2) +
               " 1 children Shape { geometry Box { size 10 " + std::to_string(height) + " 4 } } }";
    };
    // A ground of many triangles (picked through its grid), height above the floor.
    auto largeGround = [](float height) {
        std::string heights;
        for (int i = 0; i < 41 * 41; ++i) {
            heights += "0 ";
        }
        return "Transform { translation -10 " + std::to_string(height) +
               " -10 children Shape { geometry ElevationGrid { xDimension 41 zDimension 41 "
               "xSpacing 0.5 zSpacing 0.5 height [" +
               heights + "] } } }";
    };
    const GroundCase cases[] = {
        {"large ground", 1.6f, largeGround(0.3f), 1.9f, true},
        {"floor", 1.6f, "", 1.6f, true},
        {"falls", 4.0f, "", 1.6f, true},
        {"low step", 1.6f, block(0.5f), 2.1f, true},
        {"high step", 1.6f, block(1.0f), 1.6f, false},
        {"small avatar", 1.6f, block(0.3f), 1.0f, false, "0.25 1.0 0.2"},
    };
    int n = 0;
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(world("ground" + std::to_string(n++) + ".wrl",
                               onFloor("WALK", c.things, c.avatarSize))));
        startAt(c.startY);
        walkForward(14);
        const vrml::ViewRecord at = browser->camera();
        EXPECT_NEAR(at.posY, c.eyeY, 0.02f);
        EXPECT_EQ(at.posZ < 1.0f, c.getsAcross) << at.posZ;
    }
}

// The Collision whose geometry (or proxy) the viewer bumps into sends its
// collideTime; one the viewer never touches does not.
TEST_F(CollisionTest, TouchingACollisionSendsItsCollideTime) {
    const std::string text = "#VRML V2.0 utf8\nDEF HIT Collision { children " + kWall +
                             " }\nDEF PROXY Collision { proxy Transform { translation 0 0 -3 "
                             "children Shape { geometry Box { size 50 10 0.2 } } } children [] "
                             "}\nDEF AWAY Collision { children Transform { translation 0 0 -40 "
                             "children Shape { geometry Box {} } } }\n";
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* scene = SoDB::readAll(&in);
    ASSERT_NE(scene, nullptr);
    scene->ref();
    auto* added = new SoGroup;
    added->ref();
    auto collideTime = [](const char* name) {
        return static_cast<SoVRMLCollision*>(SoNode::getByName(name))->collideTime.getValue();
    };
    {
        vrml::Collider collider(added, scene);
        collider.sceneChanged();
        vrml::Pose from;
        from.position = SbVec3f(0, 1.6f, 6);
        vrml::Pose to = from;
        to.position[2] = 1;
        const vrml::Pose wall = collider.step(from, to, vrml::NavMode::Fly, {}, 10);
        EXPECT_GT(wall.position[2], 2.3f);
        EXPECT_GT(collideTime("HIT").getValue(), 0.0);
        EXPECT_EQ(collideTime("PROXY").getValue(), 0.0);

        from.position = SbVec3f(20, 1.6f, 0);  // beside the wall, in front of the proxy
        to = from;
        to.position[2] = -5;
        const vrml::Pose proxy = collider.step(from, to, vrml::NavMode::Fly, {}, 10);
        EXPECT_GT(proxy.position[2], -3.0f);
        EXPECT_GT(collideTime("PROXY").getValue(), 0.0);
        EXPECT_EQ(collideTime("AWAY").getValue(), 0.0);
    }
    added->unref();
    scene->unref();
}

}  // namespace
