#pragma once
// Draws the bound Background behind everything: its sky and ground colour
// bands and its six images, seen through the world's camera (its field of
// view and shape) turned as the camera is, never moved, and turned with the
// Background's own parents.
#include <Inventor/SbImage.h>
#include <Inventor/SbRotation.h>

#include <array>
#include <string>

class SoGLImage;
class SoGLRenderAction;
class SoState;
class SoVRMLBackground;
class SoMFString;

namespace vrml {

struct BackgroundView {
    SbRotation orientation;  // the camera's, in the Background's own frame
    float heightAngle = 0.785398f;
    float aspect = 1.0f;
};

class BackgroundDrawer {
  public:
    BackgroundDrawer();
    ~BackgroundDrawer();
    BackgroundDrawer(const BackgroundDrawer&) = delete;
    BackgroundDrawer& operator=(const BackgroundDrawer&) = delete;

    void draw(SoGLRenderAction* action, SoVRMLBackground* background, const BackgroundView& view);

  private:
    struct Face {
        std::string address;  // of the image shown
        SbImage image;
        SoGLImage* texture = nullptr;
    };
    void updateFace(Face& face, const SoMFString& urls);
    void drawSky(SoVRMLBackground* background) const;
    void drawFaces(SoState* state);

    std::array<Face, 6> faces_;
};

}  // namespace vrml
