#include "vrml/scene/WorldCameras.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>

#include "vrml/load/Replacements.h"

namespace vrml {

std::optional<WorldCameraView> firstWorldCamera(SoNode* scene) {
    if (scene == nullptr) {
        return std::nullopt;
    }
    SoSearchAction search;
    search.setType(SoCamera::getClassTypeId());
    search.setInterest(SoSearchAction::FIRST);
    search.apply(scene);
    SoPath* path = search.getPath();
    if (path == nullptr) {
        return std::nullopt;
    }
    path->ref();
    if (!path->getTail()->isOfType(SoCamera::getClassTypeId())) {
        path->unref();  // one inside an inlined file: not the world's own
        return std::nullopt;
    }
    auto* camera = static_cast<SoCamera*>(path->getTail());
    SoGetMatrixAction matrix{SbViewportRegion(100, 100)};
    matrix.apply(path);
    const SbMatrix& m = matrix.getMatrix();
    WorldCameraView view;
    m.multVecMatrix(camera->position.getValue(), view.pose.position);
    SbVec3f t, s;
    SbRotation r, so;
    m.getTransform(t, r, s, so);
    view.pose.orientation = camera->orientation.getValue() * r;
    if (camera->isOfType(SoPerspectiveCamera::getClassTypeId())) {
        view.fieldOfView = static_cast<SoPerspectiveCamera*>(camera)->heightAngle.getValue();
    }
    path->unref();
    return view;
}

QV_REPLACEMENT_SOURCE(WorldPerspectiveCamera, SoPerspectiveCamera, "PerspectiveCamera")
void WorldPerspectiveCamera::GLRender(SoGLRenderAction*) {}
QV_REPLACEMENT_SOURCE(WorldOrthographicCamera, SoOrthographicCamera, "OrthographicCamera")
void WorldOrthographicCamera::GLRender(SoGLRenderAction*) {}

void installWorldCameras() {
    installReplacement<WorldPerspectiveCamera, SoPerspectiveCamera>();
    installReplacement<WorldOrthographicCamera, SoOrthographicCamera>();
}

}  // namespace vrml
