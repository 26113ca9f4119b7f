#include "vrml/scene/PointerSensors.h"

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLCylinderSensor.h>
#include <Inventor/VRMLnodes/SoVRMLPlaneSensor.h>
#include <Inventor/VRMLnodes/SoVRMLSphereSensor.h>
#include <Inventor/VRMLnodes/SoVRMLTouchSensor.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

namespace vrml {
namespace {

bool isPointerSensor(const SoNode* node) {
    return node->isOfType(SoVRMLTouchSensor::getClassTypeId()) ||
           node->isOfType(SoVRMLPlaneSensor::getClassTypeId()) ||
           node->isOfType(SoVRMLCylinderSensor::getClassTypeId()) ||
           node->isOfType(SoVRMLSphereSensor::getClassTypeId());
}

}  // namespace

bool pathHasPointerSensor(const SoPath* path) {
    for (int i = 0; i < path->getLength(); ++i) {
        const SoChildList* children = path->getNode(i)->getChildren();
        if (children == nullptr) {
            continue;
        }
        for (int c = 0; c < children->getLength(); ++c) {
            if (isPointerSensor((*children)[c])) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace vrml
