#pragma once
// Light computed for every pixel, not only at the corners of a face: a GLSL
// program over the engine's own GL state (its lights, materials, textures
// and the unlit state of shapes without a Material) with VRML97's lighting
// equation and fog. It stays on for the whole frame; a shape tells it how
// many lights are on where it stands.
class SoGLRenderAction;
class SoNode;
class SoState;
class SoSwitch;

namespace vrml {

struct FrameLook {
    int fogType = 0;  // 0 none, 1 linear, 2 exponential
    float fogRange = 0;
    float fogColour[3] = {0, 0, 0};
    bool flat = false;  // faces shaded flat
};

class PixelLighting {
  public:
    PixelLighting();
    ~PixelLighting();
    PixelLighting(const PixelLighting&) = delete;
    PixelLighting& operator=(const PixelLighting&) = delete;

    SoNode* node() const;  // goes into the graph before what it lights
    void setEnabled(bool on);
    bool enabled() const;

    // At the start of each frame, after node() was met: whether the frame
    // uses the program, and what holds for it.
    static void setFrame(SoState* state, const FrameLook& look, bool on);
    // The lights on now, for the shape about to be drawn.
    static void tellLights(SoState* state);

  private:
    SoSwitch* switch_;
};

}  // namespace vrml
