// VRML 1.0 shapes read their points, materials and normals from what stands
// before them: after the parse, indices past those are dropped or pointed at
// the first entry, and shapes that name only what is there stay as written.
#include <gtest/gtest.h>

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoNode.h>

#include <string>
#include <vector>

#include "vrml/Engine.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/text/Sanitizer.h"

namespace {

struct Case {
    const char* name;
    const char* body;             // inside a Separator after three points and one Material
    std::vector<int> coordIndex;  // of the shape DEF'd S afterwards
    std::vector<int> materialIndex;
    bool warned;
};

TEST(StateShapeCheck, IndicesPastWhatStandsBeforeAShapeAreMendedAndTheRestKept) {
    vrml::initEngine();
    const Case cases[] = {
        {"defaults",
         "DEF S IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }",
         {0, 1, 2, -1},
         {-1},
         false},
        {"given indices within",
         "Normal { vector [ 0 0 1 ] } "
         "DEF S IndexedFaceSet { coordIndex [ 0 1 2 -1 ] normalIndex [ 0 0 0 -1 ] }",
         {0, 1, 2, -1},
         {-1},
         false},
        {"a face past the points",
         "DEF S IndexedFaceSet { coordIndex [ 0 1 99999999 -1 2 1 0 -1 ] }",
         {2, 1, 0, -1},
         {-1},
         true},
        {"a material past the materials",
         "MaterialBinding { value PER_FACE_INDEXED } "
         "DEF S IndexedFaceSet { coordIndex [ 0 1 2 -1 2 1 0 -1 ] materialIndex [ 1 0 ] }",
         {0, 1, 2, -1, 2, 1, 0, -1},
         {0, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vrml::SanitizeResult s = vrml::sanitizeVrml(
            std::string(
                "#VRML V1.0 ascii\nSeparator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] } "
                "Material { } ") +
            c.body + " }\n");
        ASSERT_TRUE(s.ok) << s.error;
        const vrml::ParsedDocument doc = vrml::parseDocument(std::move(s.text), s.version, "", {});
        ASSERT_TRUE(doc.scene);
        auto* shape = static_cast<SoIndexedFaceSet*>(SoNode::getByName("S"));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(std::vector<int>(shape->coordIndex.getValues(0),
                                   shape->coordIndex.getValues(0) + shape->coordIndex.getNum()),
                  c.coordIndex);
        EXPECT_EQ(
            std::vector<int>(shape->materialIndex.getValues(0),
                             shape->materialIndex.getValues(0) + shape->materialIndex.getNum()),
            c.materialIndex);
        EXPECT_EQ(!doc.warnings.empty(), c.warned) << (doc.warnings.empty() ? "" : doc.warnings[0]);
    }
}

}  // namespace
