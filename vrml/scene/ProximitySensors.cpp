#include "vrml/scene/ProximitySensors.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbTime.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>

#include "vrml/load/Replacements.h"
#include "vrml/load/SceneSearch.h"

namespace vrml {
namespace {

void report(SoVRMLProximitySensor* sensor, const SbMatrix& toWorld, const Pose& viewer) {
    if (!sensor->enabled.getValue()) {
        return;
    }
    const SbVec3f half = sensor->size.getValue() * 0.5f;
    const SbVec3f c = sensor->center.getValue();
    const SbBox3f box(c - half, c + half);
    SbVec3f at;
    toWorld.inverse().multVecMatrix(viewer.position, at);
    const bool inside = half[0] > 0 && half[1] > 0 && half[2] > 0 && box.intersect(at);
    const bool was = sensor->isActive.getValue() != FALSE;
    const SbTime now = SbTime::getTimeOfDay();
    if (!inside) {
        if (was) {
            sensor->isActive.setValue(FALSE);
            sensor->exitTime.setValue(now);
        }
        return;
    }
    SbVec3f t, s;
    SbRotation turn, so;
    toWorld.getTransform(t, turn, s, so);
    const SbRotation facing = viewer.orientation * turn.inverse();
    if (!was) {
        sensor->isActive.setValue(TRUE);
        sensor->enterTime.setValue(now);
    }
    if (!was || sensor->position_changed.getValue() != at) {
        sensor->position_changed.setValue(at);
    }
    if (!was || sensor->orientation_changed.getValue() != facing) {
        sensor->orientation_changed.setValue(facing);
    }
}

}  // namespace

ProximitySensors::~ProximitySensors() {
    clear();
}

void ProximitySensors::clear() {
    for (const Found& f : found_) {
        f.path->unref();
    }
    found_.clear();
}

void ProximitySensors::find(SoNode* root, SoNode* skip) {
    clear();
    SceneSearch search({SoVRMLProximitySensor::getClassTypeId()}, true);
    search.run(root, [&](std::size_t, SoNode* node, const ScenePlace& place) {
        SoPath* path = place.heldPathAvoiding(skip);
        if (path == nullptr) {
            return;
        }
        found_.push_back({path, static_cast<SoVRMLProximitySensor*>(node)});
    });
}

void ProximitySensors::viewerAt(const Pose& viewer) {
    if (found_.empty()) {
        return;
    }
    SoGetMatrixAction matrix{SbViewportRegion(100, 100)};
    // A route from one sensor may change what the others stand under.
    const std::vector<Found> found = found_;
    for (const Found& f : found) {
        f.path->ref();
    }
    for (const Found& f : found) {
        matrix.apply(f.path);
        report(f.sensor, matrix.getMatrix(), viewer);
    }
    for (const Found& f : found) {
        f.path->unref();
    }
}

QV_REPLACEMENT_SOURCE(CameraProximitySensor, SoVRMLProximitySensor, "VRMLProximitySensor")

void CameraProximitySensor::GLRender(SoGLRenderAction*) {}

void installProximitySensors() {
    installReplacement<CameraProximitySensor, SoVRMLProximitySensor>();
}

}  // namespace vrml
