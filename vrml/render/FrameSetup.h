#pragma once
// Stage render (vrml/render/): takes the running world's bound and found
// nodes and modes, gives what each frame draws: the engine's replaced node
// types, the frame setup, the drawer and the overlay.
//
// Draws what every frame starts with, before the scene itself: the bound
// Background (seen through the camera) and Fog, light for every pixel where
// it is used, the PointLights and SpotLights that light everything, and the
// render mode; and puts the drawing state back at the frame's end. It takes
// the nodes the running world bound or found and gives the two nodes that
// stand first and last in the scene graph.
#include <memory>
#include <string>
#include <vector>

class SoAction;
class SoCallback;
class SoGLRenderAction;
class SoGroup;
class SoNode;
class SoPath;

namespace vrml {

class BackgroundDrawer;
class BoundBackground;
class BoundFog;
class Camera;
class PixelLighting;
struct FrameLook;

class FrameSetup {
  public:
    explicit FrameSetup(const Camera& camera);  // the camera the background is seen through
    ~FrameSetup();
    FrameSetup(const FrameSetup&) = delete;
    FrameSetup& operator=(const FrameSetup&) = delete;

    SoNode* setupNode() const;
    SoNode* endNode() const;

    // "Wireframe", "Vertices", "Flat" or "Gouraud"; false for any other text.
    bool setRenderMode(const std::string& mode);
    const std::string& renderMode() const { return renderMode_; }
    // The bound Background, where it stands under root (its parents turn
    // it), and the bound Fog; null, or a node of another kind, for none.
    void setBoundBackground(SoNode* root, SoNode* background);
    void setBoundFog(SoNode* fog);
    // Light for every pixel may be used (VRML97 worlds), or not (VRML 1.0).
    void setPixelLighting(bool allowed);
    // The PointLights and SpotLights to switch on at the start of each frame,
    // each where it stands under root.
    void setGlobalLights(SoNode* root, const std::vector<SoNode*>& lights);

  private:
    static void frameSetup(void* self, SoAction* action);
    static void frameEnd(void* self, SoAction* action);
    void setLightPaths(const std::vector<SoPath*>& lights);
    void setBackgroundPath(SoPath* path);
    void updateLighting();
    void switchOnLights(SoGLRenderAction* action);
    void drawBackground(SoGLRenderAction* action);
    FrameLook frameLook() const;

    const Camera& camera_;
    SoGroup* start_;  // the lighting program, then setup_
    SoCallback* setup_;
    SoCallback* end_;
    std::unique_ptr<BackgroundDrawer> backgroundDrawer_;
    std::unique_ptr<PixelLighting> lighting_;
    bool pixelLightingAllowed_ = true;
    BoundBackground* background_ = nullptr;
    SoPath* backgroundPath_ = nullptr;  // where it stands, for the turn of its parents
    BoundFog* fog_ = nullptr;
    std::vector<SoPath*> lights_;
    std::string renderMode_ = "Gouraud";
};

}  // namespace vrml
