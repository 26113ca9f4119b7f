#include "vrml/scene/ProximitySensors.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SbTime.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/lists/SoPathList.h>

#include "vrml/render/Replacements.h"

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
    for (SoPath* p : paths_) {
        p->unref();
    }
    paths_.clear();
}

void ProximitySensors::find(SoNode* root, SoNode* skip) {
    clear();
    SoSearchAction search;
    search.setType(SoVRMLProximitySensor::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(root);
    const SoPathList& found = search.getPaths();
    for (int i = 0; i < found.getLength(); ++i) {
        if (skip != nullptr && found[i]->containsNode(skip)) {
            continue;
        }
        SoPath* p = found[i]->copy();
        p->ref();
        paths_.push_back(p);
    }
}

void ProximitySensors::viewerAt(const Pose& viewer) {
    if (paths_.empty()) {
        return;
    }
    SoGetMatrixAction matrix{SbViewportRegion(100, 100)};
    // A route from one sensor may change what the others stand under.
    const std::vector<SoPath*> paths = paths_;
    for (SoPath* p : paths) {
        p->ref();
    }
    for (SoPath* p : paths) {
        matrix.apply(p);
        report(static_cast<SoVRMLProximitySensor*>(p->getTail()), matrix.getMatrix(), viewer);
    }
    for (SoPath* p : paths) {
        p->unref();
    }
}

SO_NODE_SOURCE(CameraProximitySensor);

void CameraProximitySensor::initClass() {
    SO_NODE_INIT_CLASS(CameraProximitySensor, SoVRMLProximitySensor, "VRMLProximitySensor");
}

CameraProximitySensor::CameraProximitySensor() {
    SO_NODE_CONSTRUCTOR(CameraProximitySensor);
    isBuiltIn = TRUE;
}

void CameraProximitySensor::GLRender(SoGLRenderAction*) {}

void installProximitySensors() {
    CameraProximitySensor::initClass();
    replaceType(SoVRMLProximitySensor::getClassTypeId(), CameraProximitySensor::getClassTypeId(),
                &createReplacement<CameraProximitySensor>);
}

}  // namespace vrml
