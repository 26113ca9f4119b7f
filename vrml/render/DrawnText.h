#pragma once
// The VRML Text node drawn from the system's fonts (see TextGlyphs): every
// glyph of its UTF-8 strings that some installed font has.
#include <Inventor/VRMLnodes/SoVRMLText.h>
#include <Inventor/nodes/SoSubNode.h>

#include <string>
#include <vector>

namespace vrml {

class DrawnText : public SoVRMLText {
    SO_NODE_HEADER(DrawnText);

  public:
    static void initClass();
    DrawnText();

    void GLRender(SoGLRenderAction* action) override;
    void getPrimitiveCount(SoGetPrimitiveCountAction* action) override;
    const char* getFileFormatName() const override { return "Text"; }

  protected:
    ~DrawnText() override = default;
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    void generatePrimitives(SoAction* action) override;

  private:
    const std::vector<SbVec3f>& triangles();

    std::string builtFor_;  // what the triangles were made of
    std::vector<SbVec3f> triangles_;
};

void installDrawnText();

}  // namespace vrml
