#include "vrml/scene/SceneInventory.h"

#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLFog.h>
#include <Inventor/VRMLnodes/SoVRMLGeometry.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLNavigationInfo.h>
#include <Inventor/VRMLnodes/SoVRMLPointLight.h>
#include <Inventor/VRMLnodes/SoVRMLProximitySensor.h>
#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLSpotLight.h>
#include <Inventor/VRMLnodes/SoVRMLTimeSensor.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/VRMLnodes/SoVRMLVisibilitySensor.h>
#include <Inventor/VRMLnodes/SoVRMLWorldInfo.h>
#include <Inventor/nodes/SoShape.h>

#include "vrml/load/SceneSearch.h"

namespace vrml {
namespace {

// The kinds of the walk, in the order of its types: the first that matches.
enum Kind : std::size_t {
    kViewpoint,
    kNavigationInfo,
    kBackground,
    kFog,
    kTimeSensor,
    kScript,
    kPointLight,
    kSpotLight,
    kProximitySensor,
    kVisibilitySensor,
    kWorldInfo,
    kVrmlShape,
    kVrmlGeometry,
    kInline,
    kOtherShape,
    kAnyNode,
};

std::vector<SoType> walkTypes() {
    return {SoVRMLViewpoint::getClassTypeId(),
            SoVRMLNavigationInfo::getClassTypeId(),
            SoVRMLBackground::getClassTypeId(),
            SoVRMLFog::getClassTypeId(),
            SoVRMLTimeSensor::getClassTypeId(),
            SoVRMLScript::getClassTypeId(),
            SoVRMLPointLight::getClassTypeId(),
            SoVRMLSpotLight::getClassTypeId(),
            SoVRMLProximitySensor::getClassTypeId(),
            SoVRMLVisibilitySensor::getClassTypeId(),
            SoVRMLWorldInfo::getClassTypeId(),
            SoVRMLShape::getClassTypeId(),
            SoVRMLGeometry::getClassTypeId(),
            SoVRMLInline::getClassTypeId(),
            SoShape::getClassTypeId(),
            SoNode::getClassTypeId()};
}

}  // namespace

SceneInventory takeInventory(SoNode* scene, bool intoInlines) {
    SceneInventory inv;
    if (scene == nullptr) {
        return inv;
    }
    SceneSearch search(walkTypes(), intoInlines);
    search.run(scene, [&inv](std::size_t kind, SoNode* node, const ScenePlace&) {
        ++inv.stats.nodes;
        switch (kind) {
            case kViewpoint:
            case kNavigationInfo:
            case kBackground:
            case kFog:
                inv.bindables.push_back(node);
                break;
            case kTimeSensor:
                inv.timeSensors.push_back(node);
                break;
            case kScript:
                inv.scripts.push_back(node);
                break;
            case kPointLight:
            case kSpotLight:
                inv.lights.push_back(node);
                break;
            case kProximitySensor:
                ++inv.proximitySensors;
                break;
            case kVisibilitySensor:
                ++inv.visibilitySensors;
                break;
            case kWorldInfo:
                if (inv.stats.title.empty()) {
                    inv.stats.title =
                        static_cast<SoVRMLWorldInfo*>(node)->title.getValue().getString();
                }
                break;
            case kVrmlShape:
            case kOtherShape:  // a shape of a VRML 1.0 world
                ++inv.stats.shapes;
                break;
            case kInline:
                ++inv.stats.inlines;
                break;
            default:
                break;
        }
    });
    return inv;
}

void addStats(SceneStats& into, const SceneStats& more) {
    into.nodes += more.nodes;
    into.shapes += more.shapes;
    into.inlines += more.inlines;
    if (into.title.empty()) {
        into.title = more.title;
    }
}

}  // namespace vrml
