#pragma once
// Colours the engine chooses otherwise: a Shape without a Material is unlit
// white (a texture then shows its own colours); lines and points are unlit
// in the material's emissive colour.
#include <Inventor/VRMLnodes/SoVRMLIndexedLineSet.h>
#include <Inventor/VRMLnodes/SoVRMLPointSet.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/nodes/SoSubNode.h>

namespace vrml {

class DrawnShape : public SoVRMLShape {
    SO_NODE_HEADER(DrawnShape);

  public:
    static void initClass();
    DrawnShape();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "Shape"; }

  protected:
    ~DrawnShape() override = default;

  private:
    bool hasMaterial() const;

    SoColorPacker packer_;
};

class EmissiveLineSet : public SoVRMLIndexedLineSet {
    SO_NODE_HEADER(EmissiveLineSet);

  public:
    static void initClass();
    EmissiveLineSet();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "IndexedLineSet"; }

  protected:
    ~EmissiveLineSet() override = default;

  private:
    SbColor colour_;
    SoColorPacker packer_;
};

class EmissivePointSet : public SoVRMLPointSet {
    SO_NODE_HEADER(EmissivePointSet);

  public:
    static void initClass();
    EmissivePointSet();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "PointSet"; }

  protected:
    ~EmissivePointSet() override = default;

  private:
    SbColor colour_;
    SoColorPacker packer_;
};

void installShapeColours();

}  // namespace vrml
