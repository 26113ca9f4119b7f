// A large IndexedFaceSet without normals gets the browser's: the same
// picture as the engine's own, never written, never counted, made again
// when its points change, and given up for normals the world sets.
#include <gtest/gtest.h>

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLNormal.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>

#include <QImage>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "vrml/render/OffscreenFrame.h"
#include "vrml/render/PointNormalFaceSet.h"
#include "vrml/render/PointNormals.h"

namespace {

constexpr int kSide = 130;  // 84,000 indices: a large shape
constexpr int kPicture = 160;

// A rolling grid of side x side points as an IndexedFaceSet's fields.
std::string gridFields(int side, float crease) {
    std::ostringstream out;
    out << "creaseAngle " << crease << " coord Coordinate { point [";
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            out << x << ' ' << 3 * std::sin(x * 0.15) * std::cos(z * 0.1) << ' ' << z << ", ";
        }
    }
    out << "] } coordIndex [";
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const int a = z * side + x;
            out << a << ' ' << a + side << ' ' << a + side + 1 << ' ' << a + 1 << " -1 ";
        }
    }
    out << "]";
    return out.str();
}

std::string gridWorld(int side, float crease = 1.2f) {
    const int mid = side / 2;
    return "Viewpoint { position " + std::to_string(mid) + " 90 " + std::to_string(mid) +
           " orientation 1 0 0 -1.5708 }\n"
           "Shape { appearance Appearance { material Material { diffuseColor 0.4 0.7 0.3 } }\n"
           "  geometry IndexedFaceSet { " +
           gridFields(side, crease) + " } }\n";
}

class PointNormalFaceSetTest : public qvtest::BrowserFixture {
  protected:
    bool holds(SoType type) const {
        SoSearchAction search;
        search.setType(type);
        search.apply(browser->renderRoot());
        return search.getPath() != nullptr;
    }

    SoVRMLShape* shape() const {
        SoSearchAction search;
        search.setType(SoVRMLShape::getClassTypeId());
        search.apply(browser->renderRoot());
        return search.getPath() == nullptr ? nullptr
                                           : static_cast<SoVRMLShape*>(search.getPath()->getTail());
    }

    vrml::PointNormalFaceSet* faceSet() const {
        SoVRMLShape* s = shape();
        SoNode* geometry = s == nullptr ? nullptr : s->geometry.getValue();
        return geometry != nullptr && geometry->isOfType(vrml::PointNormalFaceSet::getClassTypeId())
                   ? static_cast<vrml::PointNormalFaceSet*>(geometry)
                   : nullptr;
    }

    // Walks the shape's triangles, as a pick or a callback does.
    void walkTriangles() const {
        SoCallbackAction walk;
        walk.addTriangleCallback(
            SoShape::getClassTypeId(),
            [](void*, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
               const SoPrimitiveVertex*) {},
            nullptr);
        walk.apply(browser->renderRoot());
    }

    // The normals the browser makes for the face set as it is now.
    static std::vector<SbVec3f> expectedNormals(vrml::PointNormalFaceSet* set) {
        const auto* coord = static_cast<SoVRMLCoordinate*>(set->coord.getValue());
        vrml::FaceSetGeometry g;
        g.points = coord->point.getValues(0);
        g.numPoints = coord->point.getNum();
        g.index = set->coordIndex.getValues(0);
        g.numIndices = set->coordIndex.getNum();
        g.creaseAngle = set->creaseAngle.getValue();
        std::vector<SbVec3f> out(static_cast<std::size_t>(g.numPoints));
        EXPECT_TRUE(vrml::normalsPerPoint(g, out.data()).made);
        return out;
    }

    static bool sameNormals(vrml::PointNormalFaceSet* set, const std::vector<SbVec3f>& want) {
        const auto* shown = static_cast<SoVRMLNormal*>(set->normal.getValue());
        if (shown == nullptr || shown->vector.getNum() != static_cast<int>(want.size())) {
            return false;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (!(shown->vector[static_cast<int>(i)] == want[i])) {
                return false;
            }
        }
        return true;
    }

    std::string loadedText() const {
        const vrml::BrowserEvent* e = last(vrml::BrowserEvent::Kind::Loaded);
        return e == nullptr ? std::string() : e->text;
    }
};

TEST_F(PointNormalFaceSetTest, ALargeShapeGetsNormalsThatAreNeitherWrittenNorCounted) {
    ASSERT_TRUE(load(world("small.wrl", gridWorld(6))));
    const std::string smallSummary = loadedText();
    ASSERT_NE(faceSet(), nullptr);
    EXPECT_FALSE(faceSet()->madeNormals());  // a small shape keeps the engine's

    ASSERT_TRUE(load(world("large.wrl", gridWorld(kSide)), 60000));
    vrml::PointNormalFaceSet* set = faceSet();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->madeNormals());  // made while the world was read
    EXPECT_TRUE(sameNormals(set, expectedNormals(set)));
    EXPECT_FALSE(holds(SoVRMLNormal::getClassTypeId()));  // no walk of the scene meets them
    EXPECT_EQ(loadedText().substr(loadedText().find(':')),
              smallSummary.substr(smallSummary.find(':')));

    const std::string saved = dir.file("saved.wrl");
    ASSERT_TRUE(browser->save(saved));
    std::ifstream in(saved);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("IndexedFaceSet"), std::string::npos);
    EXPECT_EQ(text.find("Normal"), std::string::npos);
    EXPECT_EQ(text.find("normal "), std::string::npos);
}

// The pre-pass reads a large face set's lists; beside an EXTERNPROTO the
// linker reads the whole text again: both load the values the file holds.
TEST_F(PointNormalFaceSetTest, ALargeFaceSetLoadsTheSameBesideAnExternProto) {
    auto values = [this] {
        vrml::PointNormalFaceSet* set = faceSet();
        std::vector<float> out;
        if (set == nullptr) {
            return out;
        }
        for (int i = 0; i < set->coordIndex.getNum(); ++i) {
            out.push_back(static_cast<float>(set->coordIndex[i]));
        }
        const SoMFVec3f& points = static_cast<SoVRMLCoordinate*>(set->coord.getValue())->point;
        for (int i = 0; i < points.getNum(); ++i) {
            out.insert(out.end(), points[i].getValue(), points[i].getValue() + 3);
        }
        return out;
    };
    ASSERT_TRUE(load(world("plain.wrl", gridWorld(kSide)), 60000));
    const std::vector<float> plain = values();
    EXPECT_EQ(plain.size(), std::size_t{(kSide - 1) * (kSide - 1) * 5 + kSide * kSide * 3});
    world("lib.wrl", "PROTO Ball [] { Group {} }\n");
    ASSERT_TRUE(
        load(world("linked.wrl", "EXTERNPROTO Ball [] \"lib.wrl\"\nBall {}\n" + gridWorld(kSide)),
             60000));
    EXPECT_TRUE(values() == plain);
}

TEST_F(PointNormalFaceSetTest, NormalsAreMadeAgainWhenThePointsChange) {
    ASSERT_TRUE(load(world("large.wrl", gridWorld(kSide)), 60000));
    vrml::PointNormalFaceSet* set = faceSet();
    ASSERT_NE(set, nullptr);
    auto* coord = static_cast<SoVRMLCoordinate*>(set->coord.getValue());
    SbVec3f* p = coord->point.startEditing();
    for (int i = 0; i < coord->point.getNum(); ++i) {
        p[i][1] *= -2.0f;
    }
    coord->point.finishEditing();
    EXPECT_FALSE(set->madeNormals());  // those for the old points are gone at once
    walkTriangles();
    EXPECT_TRUE(set->madeNormals());
    EXPECT_TRUE(sameNormals(set, expectedNormals(set)));
}

TEST_F(PointNormalFaceSetTest, NormalsTheWorldSetsAreKept) {
    ASSERT_TRUE(load(world("large.wrl", gridWorld(kSide)), 60000));
    vrml::PointNormalFaceSet* set = faceSet();
    ASSERT_NE(set, nullptr);
    auto* own = new SoVRMLNormal;
    const std::vector<SbVec3f> up(static_cast<std::size_t>(kSide * kSide), SbVec3f(0, 1, 0));
    own->vector.setValues(0, kSide * kSide, up.data());
    set->normal.setValue(own);  // as a ROUTE to set_normal does
    walkTriangles();
    EXPECT_FALSE(set->madeNormals());
    EXPECT_EQ(set->normal.getValue(), own);
    set->normal.setValue(nullptr);  // taken away again: the browser's come back
    walkTriangles();
    EXPECT_TRUE(set->madeNormals());
}

TEST_F(PointNormalFaceSetTest, ShapesWithEdgesAndProtoBodiesKeepTheEnginesWay) {
    ASSERT_TRUE(load(world("faceted.wrl", gridWorld(kSide, 0.0f)), 60000));
    walkTriangles();
    ASSERT_NE(faceSet(), nullptr);
    EXPECT_FALSE(faceSet()->madeNormals());  // a point of a faceted shape has several

    // The body of a PROTO is copied into each instance, which makes its own.
    ASSERT_TRUE(
        load(world("proto.wrl", "PROTO Land [] { IndexedFaceSet { " + gridFields(kSide, 1.2f) +
                                    " } }\nShape { geometry Land { } }\n"),
             60000));
    ASSERT_NE(faceSet(), nullptr);
    walkTriangles();
    EXPECT_TRUE(faceSet()->madeNormals());
    const std::string saved = dir.file("proto-saved.wrl");
    ASSERT_TRUE(browser->save(saved));
    std::ifstream in(saved);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Normal"), std::string::npos);
}

TEST_F(PointNormalFaceSetTest, TheShapeLooksAsWithTheEnginesNormals) {
    ASSERT_TRUE(load(world("large.wrl", gridWorld(kSide)), 60000));
    std::string why;
    const QImage ours = vrml::drawOffscreen(*browser, kPicture, kPicture, &why);
    if (ours.isNull()) {
        GTEST_SKIP() << "no offscreen OpenGL here: " << why;
    }
    // The same geometry in the engine's own node type, with its own normals.
    vrml::PointNormalFaceSet* set = faceSet();
    SoVRMLShape* holder = shape();
    ASSERT_NE(holder, nullptr);
    auto* plain = new SoVRMLIndexedFaceSet;
    plain->ref();
    plain->copyFieldValues(set);
    plain->normal.setValue(nullptr);
    holder->geometry.setValue(plain);
    const QImage engines = vrml::drawOffscreen(*browser, kPicture, kPicture, &why);
    plain->unref();
    ASSERT_FALSE(engines.isNull());
    int lit = 0;
    int differing = 0;
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = engines.pixel(x, y);
            lit += qGreen(a) > 40 ? 1 : 0;
            differing += std::abs(qGreen(a) - qGreen(b)) > 3 || std::abs(qRed(a) - qRed(b)) > 3;
        }
    }
    EXPECT_GT(lit, kPicture * kPicture / 2);
    EXPECT_LT(differing, kPicture * kPicture / 200);
}

}  // namespace
