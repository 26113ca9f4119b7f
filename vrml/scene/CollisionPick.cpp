#include "vrml/scene/CollisionPick.h"

#include <Inventor/SoType.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/lists/SoTypeList.h>

namespace vrml {
namespace {

// A Collision with a proxy is picked as its proxy, on its own: the
// groups above may cull the ray by a box that holds only the children.
void pickCollision(SoAction* action, SoNode* node) {
    auto* collision = static_cast<SoVRMLCollision*>(node);
    if (collision->collide.getValue() != FALSE && collision->proxy.getValue() == nullptr) {
        collision->rayPick(static_cast<SoRayPickAction*>(action));
    }
}

}  // namespace

SO_ACTION_SOURCE(CollisionPick);

void CollisionPick::initClass() {
    if (classTypeId != SoType::badType()) {
        return;
    }
    SO_ACTION_INIT_CLASS(CollisionPick, SoRayPickAction);
    // Every type derived from Collision by name, so that the replacement
    // classes take this method and not the one of a plain group.
    SoTypeList types;
    SoType::getAllDerivedFrom(SoVRMLCollision::getClassTypeId(), types);
    for (int i = 0; i < types.getLength(); ++i) {
        addMethod(types[i], pickCollision);
    }
}

CollisionPick::CollisionPick() : SoRayPickAction(SbViewportRegion(1, 1)) {
    SO_ACTION_CONSTRUCTOR(CollisionPick);
}

CollisionPick::~CollisionPick() = default;

}  // namespace vrml
