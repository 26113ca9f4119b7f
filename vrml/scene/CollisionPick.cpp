#include "vrml/scene/CollisionPick.h"

#include <Inventor/SoType.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/VRMLnodes/SoVRMLElevationGrid.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoShape.h>

#include "vrml/scene/ShapeGrids.h"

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

void pickFaceSet(SoAction* action, SoNode* node) {
    auto* pick = static_cast<CollisionPick*>(action);
    ShapeGrid* grid = pick->grids().of(node);
    if (grid == nullptr) {
        static_cast<SoShape*>(node)->rayPick(pick);
        return;
    }
    const SbMatrix toObject = SoModelMatrixElement::get(action->getState()).inverse();
    SbVec3f a;
    SbVec3f b;
    toObject.multVecMatrix(pick->start(), a);
    toObject.multVecMatrix(pick->end(), b);
    pick->setObjectSpace();
    grid->pick(*pick, a, b);
}

// Each type derived from base by name, so that the replacement classes take
// the method and not the one of their engine parent.
void addToEvery(SoType base, SoActionMethod method) {
    SoTypeList types;
    SoType::getAllDerivedFrom(base, types);
    for (int i = 0; i < types.getLength(); ++i) {
        CollisionPick::addMethod(types[i], method);
    }
}

}  // namespace

SO_ACTION_SOURCE(CollisionPick);

void CollisionPick::initClass() {
    if (classTypeId != SoType::badType()) {
        return;
    }
    SO_ACTION_INIT_CLASS(CollisionPick, SoRayPickAction);
    addToEvery(SoVRMLCollision::getClassTypeId(), pickCollision);
    addToEvery(SoVRMLIndexedFaceSet::getClassTypeId(), pickFaceSet);
    addToEvery(SoVRMLElevationGrid::getClassTypeId(), pickFaceSet);
    addToEvery(SoIndexedFaceSet::getClassTypeId(), pickFaceSet);
}

CollisionPick::CollisionPick(ShapeGrids& grids)
    : SoRayPickAction(SbViewportRegion(1, 1)), grids_(grids) {
    SO_ACTION_CONSTRUCTOR(CollisionPick);
}

void CollisionPick::setSegment(const SbVec3f& start, const SbVec3f& dir, float far) {
    setRay(start, dir, 0.0f, far);
    start_ = start;
    end_ = start + dir * far;
}

CollisionPick::~CollisionPick() = default;

}  // namespace vrml
