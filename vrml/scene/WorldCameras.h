#pragma once
// The cameras of a VRML 1.0 world: the first one is where the browser's
// camera starts (as a bound Viewpoint is for VRML97); none of them draws,
// so the browser's camera, its navigation and its clipping planes hold.
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSubNode.h>

#include <optional>

#include "vrml/scene/Camera.h"

namespace vrml {

struct WorldCameraView {
    Pose pose;                         // in the world, with the transformations above it
    std::optional<float> fieldOfView;  // a perspective camera's height angle
};

// The first camera of scene (the browser's own left out), if any.
std::optional<WorldCameraView> firstWorldCamera(SoNode* scene);

#define QV_WORLD_CAMERA(Name, Base, FileName)                               \
    class Name : public Base {                                              \
        SO_NODE_HEADER(Name);                                               \
                                                                            \
      public:                                                               \
        static void initClass();                                            \
        Name();                                                             \
        void GLRender(SoGLRenderAction* action) override;                   \
        const char* getFileFormatName() const override { return FileName; } \
                                                                            \
      protected:                                                            \
        ~Name() override = default;                                         \
    };

QV_WORLD_CAMERA(WorldPerspectiveCamera, SoPerspectiveCamera, "PerspectiveCamera")
QV_WORLD_CAMERA(WorldOrthographicCamera, SoOrthographicCamera, "OrthographicCamera")

#undef QV_WORLD_CAMERA

void installWorldCameras();

}  // namespace vrml
