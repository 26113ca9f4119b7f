#pragma once
// What the drawing stage draws a frame of: a view of some size, a scene
// drawn into the current OpenGL context, and the short text shown over it.
// The browser is one.
#include <cstdint>
#include <string>

namespace vrml {

class FrameSource {
  public:
    virtual void setViewportSize(int width, int height) = 0;
    virtual void setRenderCacheContext(std::uint32_t context) = 0;
    virtual void renderFrame() = 0;  // draws into the current OpenGL context
    virtual std::string overlayText() const = 0;

  protected:
    ~FrameSource() = default;
};

}  // namespace vrml
