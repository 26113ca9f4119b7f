// The matrix above a node summed from the Transforms on its path is the one
#include <cstring>
// the engine's matrix action finds, whatever the Transforms hold.
#include "vrml/scene/PathMatrix.h"

#include <gtest/gtest.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include "vrml/Engine.h"

namespace {

class PathMatrixTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { vrml::initEngine(); }
};

SoSeparator* readScene(const char* text) {
    SoInput in;
    in.setBuffer(text, std::strlen(text));
    SoSeparator* scene = SoDB::readAll(&in);
    if (scene != nullptr) {
        scene->ref();
    }
    return scene;
}

TEST_F(PathMatrixTest, EveryPlaceOfANodeGetsTheMatrixTheEngineFinds) {
    SoSeparator* scene = readScene(R"(#VRML V2.0 utf8
Group { children [
  Transform { translation 1 2 3 rotation 0 1 0 0.7 scale 2 1 0.5
              scaleOrientation 1 0 0 0.3 center 0.5 -1 2 children
    Switch { whichChoice 0 choice
      Transform { rotation 1 1 0 1.1 translation -4 0 1 children DEF Here Group {} } } }
  Billboard { children Transform { translation 3 0 0 children USE Here } }
  Transform { scale 0 1 1 children USE Here }
] }
)");
    ASSERT_NE(scene, nullptr);
    SoSearchAction search;
    search.setName("Here");
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    ASSERT_EQ(search.getPaths().getLength(), 3);
    vrml::PathMatrix summed;
    SoGetMatrixAction engine{SbViewportRegion(100, 100)};
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        SoPath* path = search.getPaths()[i];
        engine.apply(path);
        const SbMatrix want = engine.getMatrix();
        EXPECT_TRUE(summed.toHead(path).equals(want, 1e-4f)) << "place " << i;
    }
    scene->unref();
}

}  // namespace
