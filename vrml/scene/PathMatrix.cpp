#include "vrml/scene/PathMatrix.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLLOD.h>
#include <Inventor/VRMLnodes/SoVRMLSwitch.h>
#include <Inventor/VRMLnodes/SoVRMLTransform.h>
#include <Inventor/nodes/SoSeparator.h>

#include "vrml/load/InlineNodes.h"
#include "vrml/load/Replacements.h"

namespace vrml {
namespace {

enum class Step { kNone, kTransform, kOther };

// What a node on the way does to the coordinates below it.
Step stepOf(const SoNode* node) {
    const SoType type = replacedEngineType(node->getTypeId());
    if (type == SoVRMLTransform::getClassTypeId()) {
        return Step::kTransform;
    }
    // Groups that move nothing; their earlier children cannot move later ones.
    static const SoType kPlain[] = {
        SoSeparator::getClassTypeId(),  SoGroup::getClassTypeId(),
        SoVRMLGroup::getClassTypeId(),  SoVRMLSwitch::getClassTypeId(),
        SoVRMLLOD::getClassTypeId(),    SoVRMLInline::getClassTypeId(),
        SoVRMLAnchor::getClassTypeId(), SoVRMLCollision::getClassTypeId(),
    };
    for (const SoType& plain : kPlain) {
        if (type == plain) {
            return Step::kNone;
        }
    }
    return Step::kOther;
}

SbMatrix transformMatrix(const SoVRMLTransform* t) {
    SbMatrix m;
    m.setTransform(t->translation.getValue(), t->rotation.getValue(), t->scale.getValue(),
                   t->scaleOrientation.getValue(), t->center.getValue());
    return m;
}

}  // namespace

PathMatrix::PathMatrix() : action_(SbViewportRegion(100, 100)) {}

SbMatrix PathMatrix::toHead(SoPath* path) {
    // A path into an Inline ends at the Inline as far as its own nodes go
    // (what is inside is hidden): the engine's action follows it all.
    if (isInlineNode(path->getTail())) {
        action_.apply(path);
        return action_.getMatrix();
    }
    SbMatrix m = SbMatrix::identity();
    const int last = path->getLength() - 1;
    for (int i = 0; i < last; ++i) {
        const SoNode* node = path->getNode(i);
        const Step step = stepOf(node);
        if (step == Step::kOther) {
            action_.apply(path);
            return action_.getMatrix();
        }
        if (step == Step::kTransform) {
            m.multLeft(transformMatrix(static_cast<const SoVRMLTransform*>(node)));
        }
    }
    return m;
}

}  // namespace vrml
