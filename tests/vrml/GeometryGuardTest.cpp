// Geometry that changes after the load, through a ROUTE or a set value, is
// mended inside the change: the engine never sees an index past the end.
#include <gtest/gtest.h>

#include <Inventor/VRMLnodes/SoVRMLCoordinateInterpolator.h>
#include <Inventor/VRMLnodes/SoVRMLElevationGrid.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/nodes/SoNode.h>

#include <algorithm>

#include "support/EngineWalk.h"
#include "vrml/Engine.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/load/GeometryGuard.h"
#include "vrml/render/PointNormalFaceSet.h"
#include "vrml/text/Sanitizer.h"

namespace {

template <typename T>
T* named(const char* name) {
    return static_cast<T*>(SoNode::getByName(name));
}

class GeometryGuard : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { vrml::initEngine(); }

    vrml::ParsedDocument parse(const std::string& body) {
        vrml::SanitizeResult s = vrml::sanitizeVrml("#VRML V2.0 utf8\n" + body);
        EXPECT_TRUE(s.ok) << s.error;
        vrml::ParsedDocument parsed = vrml::parseDocument(std::move(s.text), s.version, "", {});
        EXPECT_TRUE(parsed.scene);
        return parsed;
    }
};

TEST_F(GeometryGuard, ARouteThatShrinksThePointsDropsTheFacesThatNameThem) {
    const vrml::ParsedDocument doc = parse(
        "Shape { geometry DEF Faces IndexedFaceSet { coord DEF Points Coordinate { point [ 0 0 0, "
        "1 0 0, 1 1 0, 0 1 0 ] } coordIndex [ 0 1 2 -1 0 1 3 -1 ] } }\n"
        "DEF Morph CoordinateInterpolator { key [ 0 1 ] keyValue [ 0 0 0, 1 0 0, 2 0 0, "
        "0 0 0, 1 0 0, 2 0 0 ] }\n"
        "ROUTE Morph.value_changed TO Points.set_point\n");
    auto* faces = named<SoVRMLIndexedFaceSet>("Faces");
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->coordIndex.getNum(), 8);
    named<SoVRMLCoordinateInterpolator>("Morph")->set_fraction.setValue(0.5f);
    // Three points now: the face that names the fourth is gone before the
    // value is next read.
    ASSERT_EQ(faces->coordIndex.getNum(), 4);
    EXPECT_EQ(faces->coordIndex[2], 2);
}

TEST_F(GeometryGuard, AnIndexSetPastTheEndIsDroppedAtOnce) {
    const vrml::ParsedDocument doc = parse(
        "Shape { geometry DEF Faces IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, "
        "1 1 0 ] } coordIndex [ 0 1 2 ] } }\n"
        "Shape { geometry DEF Grid ElevationGrid { xDimension 2 zDimension 2 height [ 0 0 0 0 ] } "
        "}\n");
    auto* faces = named<SoVRMLIndexedFaceSet>("Faces");
    const std::int32_t bad[] = {0, 1, 2, -1, 2, 1, 99999999, -1};
    faces->coordIndex.setValues(0, 8, bad);
    EXPECT_EQ(faces->coordIndex.getNum(), 4);

    auto* grid = named<SoVRMLElevationGrid>("Grid");
    grid->zDimension.setValue(100000);
    EXPECT_EQ(grid->zDimension.getValue(), 2);
    EXPECT_GE(vrml::guardedGeometryCount(), 2);
}

// A face set large enough that the browser makes its normals: they are made
// for the mended faces, and made again after a change is mended.
TEST_F(GeometryGuard, ALargeFaceSetIsMendedBeforeTheBrowserMakesItsNormals) {
    constexpr int kSide = 116;  // 115 x 115 quads: 66,125 indices
    std::string points;
    std::string faces;
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            points += std::to_string(i) + " " + std::to_string(j) + " 0, ";
        }
    }
    for (int j = 0; j + 1 < kSide; ++j) {
        for (int i = 0; i + 1 < kSide; ++i) {
            const int a = j * kSide + i;
            faces += std::to_string(a) + " " + std::to_string(a + 1) + " " +
                     std::to_string(a + kSide + 1) + " " + std::to_string(a + kSide) + " -1 ";
        }
    }
    const vrml::ParsedDocument doc = parse(
        "Shape { geometry DEF Big IndexedFaceSet { creaseAngle 1 coord Coordinate { point [ " +
        points + " ] } coordIndex [ 0 1 99999999 -1 " + faces + " ] } }\n");
    auto* big = named<vrml::PointNormalFaceSet>("Big");
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(big->isOfType(vrml::PointNormalFaceSet::getClassTypeId()));
    EXPECT_EQ(big->coordIndex.getNum(), 115 * 115 * 5);
    EXPECT_TRUE(std::any_of(doc.warnings.begin(), doc.warnings.end(), [](const std::string& w) {
        return w.find("IndexedFaceSet Big: 1 of its 13226 faces") != std::string::npos;
    }));
    EXPECT_EQ(qvtest::walkPrimitives(doc.scene.get()), 115u * 115 * 2);
    EXPECT_TRUE(big->madeNormals());

    big->coordIndex.set1Value(2, 2147483647);  // the first face now names a point it lacks
    EXPECT_EQ(big->coordIndex.getNum(), 115 * 115 * 5 - 5);
    EXPECT_FALSE(big->madeNormals());
    EXPECT_EQ(qvtest::walkPrimitives(doc.scene.get()), (115u * 115 - 1) * 2);
    EXPECT_TRUE(big->madeNormals());
}

}  // namespace
