// Which boxes the camera's view pyramid touches, wherever the matrix above
// them puts them.
#include "vrml/scene/ViewFrustum.h"

#include <gtest/gtest.h>

#include <Inventor/SbRotation.h>

namespace {

constexpr float kQuarter = 0.785398f;  // 45 degrees
constexpr float kHalfTurn = 3.14159265f;

SbMatrix moved(const SbVec3f& by, const SbRotation& turn = SbRotation::identity(),
               const SbVec3f& scale = SbVec3f(1, 1, 1)) {
    SbMatrix m;
    m.setTransform(by, turn, scale);
    return m;
}

SbBox3f cube(const SbVec3f& centre, float side) {
    const SbVec3f half(side / 2, side / 2, side / 2);
    return SbBox3f(centre - half, centre + half);
}

TEST(ViewFrustumTest, ABoxIsSeenWhenAnyPartOfItIsInsideThePyramid) {
    // The eye at the origin, looking down -z, 90 degrees up and down and across.
    const vrml::ViewFrustum view(SbMatrix::identity(), 2 * kQuarter, 1.0f, 0.1f, 0.0f);
    const struct {
        const char* what;
        SbBox3f box;
        SbMatrix toWorld;
        bool seen;
    } cases[] = {
        {"ahead", cube({0, 0, -10}, 1), SbMatrix::identity(), true},
        {"behind", cube({0, 0, 10}, 1), SbMatrix::identity(), false},
        {"around the eye", cube({0, 0, 0}, 100), SbMatrix::identity(), true},
        {"left of the view", cube({-12, 0, -10}, 1), SbMatrix::identity(), false},
        {"above the view", cube({0, 12, -10}, 1), SbMatrix::identity(), false},
        {"only its edge in view", cube({-10.4f, 0, -10}, 1), SbMatrix::identity(), true},
        {"between the eye and the near plane", cube({0, 0, -0.05f}, 0.02f), SbMatrix::identity(),
         false},
        {"very far ahead", cube({0, 0, -1e6f}, 1), SbMatrix::identity(), true},
        {"behind, turned to the front", cube({0, 0, 10}, 1),
         moved({0, 0, 0}, SbRotation(SbVec3f(0, 1, 0), kHalfTurn)), true},
        {"ahead, moved behind", cube({0, 0, -10}, 1), moved({0, 0, 30}), false},
        {"beside, scaled into view", cube({-12, 0, -10}, 1), moved({0, 0, 0}, {}, {0.5f, 1, 1}),
         true},
        {"flat, facing the eye", SbBox3f(SbVec3f(-1, -1, -5), SbVec3f(1, 1, -5)),
         SbMatrix::identity(), true},
        {"no box", SbBox3f(), SbMatrix::identity(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.touches(c.box, c.toWorld), c.seen) << c.what;
    }
}

TEST(ViewFrustumTest, TheEyesPlaceTurnAndWindowShapeAndTheFarPlaneCount) {
    // The eye at 0 0 10 turned to look along +x; a box at the origin is to its left.
    SbMatrix eye;
    eye.setTransform(SbVec3f(0, 0, 10), SbRotation(SbVec3f(0, 1, 0), -kHalfTurn / 2),
                     SbVec3f(1, 1, 1));
    const vrml::ViewFrustum turned(eye.inverse(), 2 * kQuarter, 1.0f, 0.1f, 0.0f);
    EXPECT_FALSE(turned.touches(cube({0, 0, 0}, 1), SbMatrix::identity()));
    EXPECT_TRUE(turned.touches(cube({10, 0, 10}, 1), SbMatrix::identity()));

    // A wide window sees to the side what a square one does not.
    const SbBox3f aside = cube({-15, 0, -10}, 1);
    EXPECT_FALSE(vrml::ViewFrustum(SbMatrix::identity(), 2 * kQuarter, 1.0f, 0.1f, 0.0f)
                     .touches(aside, SbMatrix::identity()));
    EXPECT_TRUE(vrml::ViewFrustum(SbMatrix::identity(), 2 * kQuarter, 2.0f, 0.1f, 0.0f)
                    .touches(aside, SbMatrix::identity()));

    const vrml::ViewFrustum limited(SbMatrix::identity(), 2 * kQuarter, 1.0f, 0.1f, 50.0f);
    EXPECT_TRUE(limited.touches(cube({0, 0, -49}, 1), SbMatrix::identity()));
    EXPECT_FALSE(limited.touches(cube({0, 0, -60}, 1), SbMatrix::identity()));
}

}  // namespace
