#pragma once
// Node types of the engine that the browser replaces with its own: a
// Background and a Fog that take effect only while bound, drawn once per
// frame from the front of the scene instead of where they stand.
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLFog.h>
#include <Inventor/nodes/SoSubNode.h>

class SoGLRenderAction;

namespace vrml {

void installEngineTypes();

class BoundBackground : public SoVRMLBackground {
    SO_NODE_HEADER(BoundBackground);

public:
    static void initClass();
    BoundBackground();

    void GLRender(SoGLRenderAction* action) override;  // nothing where it stands
    const char* getFileFormatName() const override { return "Background"; }
    // Draws this background now; the browser calls it for the bound one.
    void drawBound(SoGLRenderAction* action);

protected:
    ~BoundBackground() override = default;
};

class BoundFog : public SoVRMLFog {
    SO_NODE_HEADER(BoundFog);

public:
    static void initClass();
    BoundFog();

    void GLRender(SoGLRenderAction* action) override;  // nothing where it stands
    const char* getFileFormatName() const override { return "Fog"; }
    void applyBound(SoGLRenderAction* action);

protected:
    ~BoundFog() override = default;
};

}  // namespace vrml
