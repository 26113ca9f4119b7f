#pragma once
// Stage scene (vrml/scene/): takes parsed scenes, gives the running world:
// bindings, camera, navigation, sensors, tour, avatar, added nodes. What
// draws it is the next stage, vrml/render/.
//
// The graph the browser shows: its camera and headlight, the drawing
// stage's frame setup and end, the nodes added at run time, the world, and
// the avatar.
//
//   root
//   ├─ camera
//   ├─ frame setup (the bound Background and Fog, the lights, the render mode)
//   ├─ headlight (turned with the camera)
//   ├─ added nodes (before the world, so that their lights reach it)
//   ├─ world
//   ├─ avatar (placed in front of the camera)
//   └─ frame end (drawing state back to normal)
#include <vector>

#include "vrml/scene/Camera.h"

class SoDirectionalLight;
class SoGroup;
class SoNode;
class SoRotation;
class SoSeparator;
class SoTransform;

namespace vrml {

class SceneGraph {
  public:
    // frameSetup and frameEnd: the nodes that set up and end each frame.
    SceneGraph(Camera& camera, SoNode* frameSetup, SoNode* frameEnd);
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
    void setAvatar(SoNode* figure);  // null removes it
    // What the world shows as a file holds it: the world's top-level nodes
    // (recorded viewpoints among them), then the added nodes.
    std::vector<SoNode*> shownParts() const;

  private:
    Camera& camera_;
    SoSeparator* root_;
    SoRotation* headlightTurn_;
    SoDirectionalLight* headlight_;
    SoGroup* added_;
    SoSeparator* world_;
    SoSeparator* avatar_;
    SoTransform* avatarPlace_;
};

}  // namespace vrml
