#include "vrml/render/ShapeColours.h"

#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>

#include "vrml/load/Replacements.h"
#include "vrml/render/PixelLighting.h"

namespace vrml {
namespace {

// Lines and points of a shape with a Material take its emissive colour,
// unlit; without one the shape has made them white already. The engine
// keeps a pointer to the colour: it lives in the node.
void useEmissiveColour(SoState* state, SoNode* node, SbColor& colour, SoColorPacker* packer) {
    if (SoLazyElement::getLightModel(state) == SoLazyElement::BASE_COLOR) {
        return;
    }
    SoLazyElement::setLightModel(state, SoLazyElement::BASE_COLOR);
    colour = SoLazyElement::getEmissive(state);
    SoLazyElement::setDiffuse(state, node, 1, &colour, packer);
}

}  // namespace

QV_REPLACEMENT_SOURCE(DrawnShape, SoVRMLShape, "VRMLShape")

bool DrawnShape::hasMaterial() const {
    const SoNode* look = appearance.getValue();
    return look != nullptr && look->isOfType(SoVRMLAppearance::getClassTypeId()) &&
           static_cast<const SoVRMLAppearance*>(look)->material.getValue() != nullptr;
}

void DrawnShape::GLRender(SoGLRenderAction* action) {
    PixelLighting::tellLights(action->getState());
    if (hasMaterial()) {
        SoVRMLShape::GLRender(action);
        return;
    }
    SoState* state = action->getState();
    state->push();
    static const SbColor white(1, 1, 1);
    SoLazyElement::setDiffuse(state, this, 1, &white, &packer_);
    SoVRMLShape::GLRender(action);
    state->pop();
}

QV_REPLACEMENT_SOURCE(EmissiveLineSet, SoVRMLIndexedLineSet, "VRMLIndexedLineSet")

void EmissiveLineSet::GLRender(SoGLRenderAction* action) {
    SoState* state = action->getState();
    state->push();
    useEmissiveColour(state, this, colour_, &packer_);
    SoVRMLIndexedLineSet::GLRender(action);
    state->pop();
}

QV_REPLACEMENT_SOURCE(EmissivePointSet, SoVRMLPointSet, "VRMLPointSet")

// The engine draws points in the emissive colour whatever the light model:
// those of a shape without a Material take the white it has made.
void EmissivePointSet::GLRender(SoGLRenderAction* action) {
    SoState* state = action->getState();
    state->push();
    if (SoLazyElement::getLightModel(state) == SoLazyElement::BASE_COLOR) {
        colour_ = SoLazyElement::getDiffuse(state, 0);
        SoLazyElement::setEmissive(state, &colour_);
    }
    useEmissiveColour(state, this, colour_, &packer_);
    SoVRMLPointSet::GLRender(action);
    state->pop();
}

void installShapeColours() {
    installReplacement<DrawnShape, SoVRMLShape>();
    installReplacement<EmissiveLineSet, SoVRMLIndexedLineSet>();
    installReplacement<EmissivePointSet, SoVRMLPointSet>();
}

}  // namespace vrml
