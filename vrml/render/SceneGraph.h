#pragma once
// The graph the browser draws: its camera and headlight, the bound
// Background and Fog, the render mode, the nodes added at run time, the
// world, and the avatar.
//
//   root
//   ├─ camera
//   ├─ frame setup (the bound Background and Fog, the render mode)
//   ├─ headlight (turned with the camera)
//   ├─ added nodes (before the world, so that their lights reach it)
//   ├─ world
//   ├─ avatar (placed in front of the camera)
//   └─ frame end (drawing state back to normal)
#include <string>
#include <vector>

#include "vrml/scene/Camera.h"

class SoCallback;
class SoGLRenderAction;
class SoDirectionalLight;
class SoGroup;
class SoNode;
class SoRotation;
class SoSeparator;
class SoTransform;
class SoAction;
class SoPath;

namespace vrml {

class BoundBackground;
class BoundFog;

class SceneGraph {
  public:
    explicit SceneGraph(Camera& camera);
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    SoSeparator* root() const { return root_; }
    SoGroup* added() const { return added_; }
    SoSeparator* world() const { return world_; }
    SoSeparator* avatar() const { return avatar_; }
    SoTransform* avatarPlace() const { return avatarPlace_; }

    void setWorld(SoNode* scene);  // replaces the world's content
    void followCamera();           // headlight turns with the camera
    void setHeadlight(bool on);
    bool headlight() const;
    // "Wireframe", "Vertices", "Flat" or "Gouraud"; false for any other text.
    bool setRenderMode(const std::string& mode);
    const std::string& renderMode() const { return renderMode_; }
    void setBoundBackground(BoundBackground* background);
    void setBoundFog(BoundFog* fog);
    void setAvatar(SoNode* figure);  // null removes it
    // The PointLights and SpotLights to switch on at the start of each frame,
    // each by its path from the root.
    void setGlobalLights(const std::vector<SoPath*>& lights);

  private:
    static void frameSetup(void* self, SoAction* action);
    static void frameEnd(void* self, SoAction* action);
    void switchOnLights(SoGLRenderAction* action);

    Camera& camera_;
    SoSeparator* root_;
    SoCallback* setup_;
    SoRotation* headlightTurn_;
    SoDirectionalLight* headlight_;
    SoGroup* added_;
    SoSeparator* world_;
    SoSeparator* avatar_;
    SoTransform* avatarPlace_;
    BoundBackground* background_ = nullptr;
    BoundFog* fog_ = nullptr;
    std::vector<SoPath*> lights_;
    std::string renderMode_ = "Gouraud";
};

}  // namespace vrml
