#pragma once
// Node types of the engine that the browser replaces with its own: a
// Background and a Fog that take effect only while bound, drawn once per
// frame from the front of the scene instead of where they stand. The
// running world knows them by the engine types they replace
// (scene/ReplacedTypes.h).
#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLFog.h>
#include <Inventor/VRMLnodes/SoVRMLPointLight.h>
#include <Inventor/VRMLnodes/SoVRMLSpotLight.h>
#include <Inventor/elements/SoLazyElement.h>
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
    SbBool readInstance(SoInput* in, unsigned short flags) override;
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

// A PointLight or SpotLight lights everything within its radius, wherever it
// stands in the scene: the browser switches them all on at the start of each
// frame, each with the transformation above it.
class GlobalPointLight : public SoVRMLPointLight {
    SO_NODE_HEADER(GlobalPointLight);

  public:
    static void initClass();
    GlobalPointLight();

    void GLRender(SoGLRenderAction* action) override;  // nothing where it stands
    const char* getFileFormatName() const override { return "PointLight"; }
    void switchOn(SoGLRenderAction* action);

  protected:
    ~GlobalPointLight() override = default;
};

class GlobalSpotLight : public SoVRMLSpotLight {
    SO_NODE_HEADER(GlobalSpotLight);

  public:
    static void initClass();
    GlobalSpotLight();

    void GLRender(SoGLRenderAction* action) override;  // nothing where it stands
    const char* getFileFormatName() const override { return "SpotLight"; }
    void switchOn(SoGLRenderAction* action);

  protected:
    ~GlobalSpotLight() override = default;
};

// A full-colour texture (three or four components) takes the place of the
// material's diffuse colour; one- and two-component textures modulate it.
class TextureAppearance : public SoVRMLAppearance {
    SO_NODE_HEADER(TextureAppearance);

  public:
    static void initClass();
    TextureAppearance();

    void GLRender(SoGLRenderAction* action) override;
    const char* getFileFormatName() const override { return "Appearance"; }

  protected:
    ~TextureAppearance() override = default;

  private:
    bool textureHasColour() const;

    SoColorPacker packer_;
};

}  // namespace vrml
