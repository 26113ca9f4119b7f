#pragma once
// An IndexedFaceSet that gives no normals and has many faces gets its
// normals from the browser, one a point (PointNormals.h), as a Normal node
// in its normal field that is never written: the engine then neither builds
// its own normal cache (several times the memory of the shape, and most of
// the first frame's time) nor draws the shape vertex by vertex. The normals
// are made while the node is read (between the slices of a large load), or
// before it is first drawn or picked, and again after its points or faces
// change. A shape whose points need several normals keeps the engine's.
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoSubNode.h>

#include <functional>
#include <memory>

#include "vrml/scene/BrowserNormal.h"

class SoSensor;

namespace vrml {

class PointNormalFaceSet : public SoVRMLIndexedFaceSet {
    SO_NODE_HEADER(PointNormalFaceSet);

  public:
    static void initClass();
    PointNormalFaceSet();

    const char* getFileFormatName() const override { return "IndexedFaceSet"; }
    void GLRender(SoGLRenderAction* action) override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
    // The engine's children of the node (its Coordinate, ...) without the
    // browser's normals, which no walk of the scene is to meet (the engine's
    // list may still hold normals given up since).
    SoChildList* getChildren() const override;

    // Whether the normal field now holds the browser's normals.
    bool madeNormals() const;

  protected:
    ~PointNormalFaceSet() override;
    void generatePrimitives(SoAction* action) override;
    // The box of all points when every point is a corner: one pass over the
    // points instead of one over the faces.
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;

  private:
    bool wantsNormals() const;
    void makeNormals(const std::function<bool()>& pause);
    void showNormals(BrowserNormal* normals);
    void watchGeometry();
    static void geometryChanged(void* self, SoSensor* sensor);
    static void normalChanged(void* self, SoSensor* sensor);

    struct Watch;
    std::unique_ptr<Watch> watch_;   // once normals were tried
    BrowserNormal* made_ = nullptr;  // referenced while the normal field shows it
    bool tried_ = false;             // for the present points and faces
    bool everyPointUsed_ = false;    // with the normals made
    mutable SoChildList shown_{nullptr};
};

}  // namespace vrml
