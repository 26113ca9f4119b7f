#pragma once
// A DirectionalLight lights every child of its parent group, those before it
// as well as those after it, and nothing outside the group: each grouping
// node switches its directional lights on before its children are drawn.
// The group the engine puts around a file's top-level nodes cannot do that
// itself: what holds it (the browser's world, an Inline) does it instead.
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/VRMLnodes/SoVRMLDirectionalLight.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/nodes/SoSubNode.h>

class SoGLRenderAction;

namespace vrml {

class ScopedDirectionalLight : public SoVRMLDirectionalLight {
    SO_NODE_HEADER(ScopedDirectionalLight);

  public:
    static void initClass();
    ScopedDirectionalLight();

    void GLRender(SoGLRenderAction* action) override;  // nothing where it stands
    const char* getFileFormatName() const override { return "DirectionalLight"; }
    void switchOn(SoGLRenderAction* action);

  protected:
    ~ScopedDirectionalLight() override = default;
};

// Switches on the directional lights among the children of the engine's
// group around a file's top-level nodes (nothing for any other node).
void switchOnTopLevelLights(SoGLRenderAction* action, SoNode* top);

// The grouping nodes, each drawn with its directional lights on. The
// engine's VRML groups draw through their path-specific methods, an Anchor
// and an Inline through GLRender alone.
#define QV_SCOPED_LIGHTS_CLASS(Name, Base, FileName, Methods)                       \
    class Name : public Base {                                                      \
        SO_NODE_HEADER(Name);                                                       \
                                                                                    \
      public:                                                                       \
        static void initClass();                                                    \
        Name();                                                                     \
        Methods const char* getFileFormatName() const override { return FileName; } \
                                                                                    \
      protected:                                                                    \
        ~Name() override = default;                                                 \
    };
#define QV_GROUP_METHODS                                       \
    void GLRenderBelowPath(SoGLRenderAction* action) override; \
    void GLRenderInPath(SoGLRenderAction* action) override;
#define QV_NODE_METHODS void GLRender(SoGLRenderAction* action) override;

QV_SCOPED_LIGHTS_CLASS(ScopedGroup, SoVRMLGroup, "Group", QV_GROUP_METHODS)
QV_SCOPED_LIGHTS_CLASS(ScopedTransform, SoVRMLTransform, "Transform", QV_GROUP_METHODS)
QV_SCOPED_LIGHTS_CLASS(ScopedCollision, SoVRMLCollision, "Collision", QV_GROUP_METHODS)
QV_SCOPED_LIGHTS_CLASS(ScopedAnchor, SoVRMLAnchor, "Anchor", QV_NODE_METHODS)
QV_SCOPED_LIGHTS_CLASS(ScopedInline, SoVRMLInline, "Inline", QV_NODE_METHODS)

#undef QV_SCOPED_LIGHTS_CLASS
#undef QV_GROUP_METHODS
#undef QV_NODE_METHODS

void installScopedLights();

}  // namespace vrml
