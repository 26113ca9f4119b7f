// The browser's normals of a face set are the engine's: each point's normal
// is the one the engine gives every corner at that point, or none are made.
#include <gtest/gtest.h>

#include <Inventor/caches/SoNormalCache.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vrml/Engine.h"
#include "vrml/render/PointNormals.h"

namespace {

struct Mesh {
    std::vector<SbVec3f> points;
    std::vector<std::int32_t> index;
};

// A gently rolling grid of side x side points, in quads (or two triangles each).
Mesh grid(int side, bool triangles = false) {
    Mesh m;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const float y =
                0.4f * std::sin(x * 0.7f) * std::cos(z * 0.5f) + 0.05f * ((x + 2 * z) % 3);
            m.points.emplace_back(static_cast<float>(x), y, static_cast<float>(z));
        }
    }
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const int a = z * side + x;
            if (triangles) {
                m.index.insert(m.index.end(),
                               {a, a + side, a + side + 1, -1, a, a + side + 1, a + 1, -1});
            } else {
                m.index.insert(m.index.end(), {a, a + side, a + side + 1, a + 1, -1});
            }
        }
    }
    return m;
}

// A shallow dome: a pentagon on top, a ring of quads around it.
Mesh dome() {
    Mesh m;
    for (int ring = 0; ring < 2; ++ring) {
        for (int k = 0; k < 5; ++k) {
            const float a = static_cast<float>(k) * 2.0f * 3.14159265f / 5.0f;
            const float r = ring == 0 ? 1.0f : 2.0f;
            m.points.emplace_back(r * std::cos(a), ring == 0 ? 0.3f : 0.0f, -r * std::sin(a));
        }
    }
    m.index = {0, 1, 2, 3, 4, -1};
    for (int k = 0; k < 5; ++k) {
        const int n = (k + 1) % 5;
        m.index.insert(m.index.end(), {k, k + 5, n + 5, n, -1});
    }
    return m;
}

Mesh cube() {
    Mesh m;
    for (int i = 0; i < 8; ++i) {
        m.points.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                              (i & 4) ? 1.0f : -1.0f);
    }
    m.index = {0, 2, 3, 1, -1, 4, 5, 7, 6, -1, 0, 1, 5, 4, -1,
               2, 6, 7, 3, -1, 0, 4, 6, 2, -1, 1, 3, 7, 5, -1};
    return m;
}

vrml::FaceSetGeometry geometryOf(const Mesh& m, float crease, bool ccw = true) {
    vrml::FaceSetGeometry g;
    g.points = m.points.data();
    g.numPoints = static_cast<int>(m.points.size());
    g.index = m.index.data();
    g.numIndices = static_cast<int>(m.index.size());
    g.creaseAngle = crease;
    g.ccw = ccw;
    return g;
}

class PointNormalsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { vrml::initEngine(); }

    // Every corner's normal as the engine makes it equals the point's.
    static void expectEngineNormals(const Mesh& m, float crease, bool ccw,
                                    const std::vector<SbVec3f>& ours) {
        SoNormalCache engine(nullptr);
        engine.generatePerVertex(m.points.data(), static_cast<unsigned>(m.points.size()),
                                 m.index.data(), static_cast<int>(m.index.size()), crease, nullptr,
                                 0, ccw ? TRUE : FALSE);
        const SbVec3f* normals = engine.getNormals();
        const std::int32_t* which = engine.getIndices();
        ASSERT_NE(normals, nullptr);
        ASSERT_NE(which, nullptr);
        for (std::size_t i = 0; i < m.index.size(); ++i) {
            if (m.index[i] < 0) {
                continue;
            }
            const SbVec3f& want = normals[which[i]];
            const SbVec3f& got = ours[static_cast<std::size_t>(m.index[i])];
            ASSERT_LT((want - got).length(), 1e-5f) << "corner " << i << " of point " << m.index[i];
        }
    }
};

TEST_F(PointNormalsTest, SmoothShapesGetTheEnginesNormalsOneAPoint) {
    const struct {
        const char* name;
        Mesh mesh;
        float crease;
        bool ccw;
    } cases[] = {
        {"quads", grid(24), 1.2f, true},
        {"triangles", grid(24, true), 1.2f, true},
        {"clockwise", grid(24), 1.2f, false},
        {"a pentagon among quads", dome(), 1.0f, true},
        {"a cube smoothed whole", cube(), 2.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SbVec3f> ours(c.mesh.points.size());
        const vrml::PointNormalsMade made =
            vrml::normalsPerPoint(geometryOf(c.mesh, c.crease, c.ccw), ours.data());
        ASSERT_TRUE(made.made);
        EXPECT_TRUE(made.everyPointUsed);
        expectEngineNormals(c.mesh, c.crease, c.ccw, ours);
    }
}

TEST_F(PointNormalsTest, NoneAreMadeWhereAPointNeedsSeveralOrTheListIsNotPlain) {
    // A triangle without area on two of the grid's points (point 0 is the
    // origin): the engine gives its corners no normal.
    Mesh sliver = grid(4);
    sliver.points.push_back(sliver.points[1] * 2.0f);
    sliver.index.insert(sliver.index.end(), {0, 1, 16, -1});
    const struct {
        const char* name;
        Mesh mesh;
        float crease;
    } cases[] = {
        {"a cube's edges", cube(), 0.5f},
        {"facets: no crease angle", grid(6), 0.0f},
        {"a face without area", sliver, 1.0f},
        {"an index past the points", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3, -1}}, 1.0f},
        {"a face of two corners",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, -1, 0, 1, 2, -1}},
         1.0f},
        {"two ends in a row",
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, -1, -1, 0, 1, 2, -1}},
         1.0f},
        {"an end first", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {-1, 0, 1, 2, -1}}, 1.0f},
        {"a point twice in a face",
         {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 3, -1}},
         1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SbVec3f> ours(c.mesh.points.size());
        EXPECT_FALSE(vrml::normalsPerPoint(geometryOf(c.mesh, c.crease), ours.data()).made);
    }
}

TEST_F(PointNormalsTest, TheLastFaceNeedsNoEndAndUnusedPointsAreTold) {
    Mesh m = grid(6);
    m.index.pop_back();                       // no -1 after the last face
    m.points.emplace_back(9.0f, 9.0f, 9.0f);  // a point no face uses
    std::vector<SbVec3f> ours(m.points.size());
    const vrml::PointNormalsMade made = vrml::normalsPerPoint(geometryOf(m, 1.2f), ours.data());
    ASSERT_TRUE(made.made);
    EXPECT_FALSE(made.everyPointUsed);
    expectEngineNormals(m, 1.2f, true, ours);
}

TEST_F(PointNormalsTest, ThePauseIsCalledAndCanStopTheWork) {
    const Mesh m = grid(300);
    std::vector<SbVec3f> ours(m.points.size());
    int pauses = 0;
    EXPECT_TRUE(vrml::normalsPerPoint(geometryOf(m, 1.2f), ours.data(), [&] {
                    ++pauses;
                    return true;
                }).made);
    EXPECT_GT(pauses, 2);
    EXPECT_FALSE(
        vrml::normalsPerPoint(geometryOf(m, 1.2f), ours.data(), [] { return false; }).made);
}

}  // namespace
