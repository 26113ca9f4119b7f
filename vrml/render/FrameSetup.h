#pragma once
// Stage render (vrml/render/): takes the running world's bound and found
// nodes and modes, gives what each frame draws: the engine's replaced node
// types, the frame setup, the drawer and the overlay.
//
// Draws what every frame starts with, before the scene itself: the bound
// Background and Fog, the PointLights and SpotLights that light everything,
// and the render mode; and puts the drawing state back at the frame's end.
// It takes the nodes the running world bound or found and gives the two
// nodes that stand first and last in the scene graph.
#include <string>
#include <vector>

class SoAction;
class SoCallback;
class SoGLRenderAction;
class SoNode;
class SoPath;

namespace vrml {

class BoundBackground;
class BoundFog;

class FrameSetup {
  public:
    FrameSetup();
    ~FrameSetup();
    FrameSetup(const FrameSetup&) = delete;
    FrameSetup& operator=(const FrameSetup&) = delete;

    SoNode* setupNode() const;
    SoNode* endNode() const;

    // "Wireframe", "Vertices", "Flat" or "Gouraud"; false for any other text.
    bool setRenderMode(const std::string& mode);
    const std::string& renderMode() const { return renderMode_; }
    // The bound Background and Fog; null, or a node of another kind, for none.
    void setBoundBackground(SoNode* background);
    void setBoundFog(SoNode* fog);
    // The PointLights and SpotLights to switch on at the start of each frame,
    // each where it stands under root.
    void setGlobalLights(SoNode* root, const std::vector<SoNode*>& lights);

  private:
    static void frameSetup(void* self, SoAction* action);
    static void frameEnd(void* self, SoAction* action);
    void setLightPaths(const std::vector<SoPath*>& lights);
    void switchOnLights(SoGLRenderAction* action);

    SoCallback* setup_;
    SoCallback* end_;
    BoundBackground* background_ = nullptr;
    BoundFog* fog_ = nullptr;
    std::vector<SoPath*> lights_;
    std::string renderMode_ = "Gouraud";
};

}  // namespace vrml
