#pragma once
// Draws the scene graph into the current OpenGL context at the size of the
// view, asks for a redraw when the scene changes, and hands the scene the
// pointer's events.
#include <cstdint>
#include <functional>

class SoEvent;
class SoNode;
class SoSceneManager;

namespace vrml {

class SceneDrawer {
  public:
    using Redraw = std::function<void()>;
    SceneDrawer(SoNode* root, Redraw redraw);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    void setViewport(int width, int height);  // at least 1 by 1
    void setCacheContext(std::uint32_t context);
    void render();
    void deliver(SoEvent& event);  // to the scene's sensors

  private:
    static void renderRequested(void* self, SoSceneManager* manager);

    Redraw redraw_;
    SoSceneManager* manager_;
};

}  // namespace vrml
