#pragma once
// An ElevationGrid with a colour for each face: the engine draws such a grid
// with the colour of a point for each face, reading past the end of the
// colours (and picks it with one colour a row), so the browser draws it
// itself, quad by quad. Any other grid is the engine's.
#include <Inventor/VRMLnodes/SoVRMLElevationGrid.h>
#include <Inventor/nodes/SoSubNode.h>

namespace vrml {

class FaceColourGrid : public SoVRMLElevationGrid {
    SO_NODE_HEADER(FaceColourGrid);

  public:
    static void initClass();
    FaceColourGrid();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "ElevationGrid"; }

  protected:
    ~FaceColourGrid() override = default;

  private:
    bool colourPerFace() const;
    void drawQuads(SoGLRenderAction* action);
};

void installFaceColourGrid();

}  // namespace vrml
