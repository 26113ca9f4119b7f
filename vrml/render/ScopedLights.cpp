#include "vrml/render/ScopedLights.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>

#include "vrml/load/Replacements.h"

namespace vrml {
namespace {

// What a Transform puts between its parent and its children.
SbMatrix ownMatrix(SoNode* group) {
    SbMatrix m = SbMatrix::identity();
    if (group->isOfType(SoVRMLTransform::getClassTypeId())) {
        auto* t = static_cast<SoVRMLTransform*>(group);
        m.setTransform(t->translation.getValue(), t->rotation.getValue(), t->scale.getValue(),
                       t->scaleOrientation.getValue(), t->center.getValue());
    }
    return m;
}

bool isLight(const SoNode* node) {
    return node->getTypeId() == ScopedDirectionalLight::getClassTypeId();
}

bool hasLight(const SoChildList* children) {
    for (int i = 0; children != nullptr && i < children->getLength(); ++i) {
        if (isLight((*children)[i])) {
            return true;
        }
    }
    return false;
}

// The lights among the children of group, in its own coordinates.
void switchOnLightsOf(SoGLRenderAction* action, SoNode* group, const SbMatrix& own) {
    SoState* state = action->getState();
    const SbMatrix outside = SoModelMatrixElement::get(state);
    SoModelMatrixElement::mult(state, group, own);
    const SoChildList* children = group->getChildren();
    for (int i = 0; i < children->getLength(); ++i) {
        if (isLight((*children)[i])) {
            static_cast<ScopedDirectionalLight*>((*children)[i])->switchOn(action);
        }
    }
    SoModelMatrixElement::set(state, group, outside);
}

// Draws node the engine's way, with the directional lights of lit (its
// own children, or those of an Inline's file) on meanwhile.
template <typename Draw>
void drawLit(SoGLRenderAction* action, SoNode* lit, const SbMatrix& own, Draw draw) {
    if (lit == nullptr || !hasLight(lit->getChildren())) {
        draw();
        return;
    }
    SoState* state = action->getState();
    state->push();
    switchOnLightsOf(action, lit, own);
    draw();
    state->pop();
}

bool isTopLevelGroup(SoNode* node) {
    return node != nullptr && node->getTypeId() == SoVRMLGroup::getClassTypeId();
}

SoNode* inlineTop(SoVRMLInline* node) {
    SoNode* top = node->getChildData();
    return isTopLevelGroup(top) ? top : nullptr;
}

}  // namespace

QV_REPLACEMENT_SOURCE(ScopedDirectionalLight, SoVRMLDirectionalLight, "VRMLDirectionalLight")

void ScopedDirectionalLight::GLRender(SoGLRenderAction*) {}

void ScopedDirectionalLight::switchOn(SoGLRenderAction* action) {
    SoVRMLDirectionalLight::GLRender(action);
}

void switchOnTopLevelLights(SoGLRenderAction* action, SoNode* top) {
    if (isTopLevelGroup(top) && hasLight(top->getChildren())) {
        switchOnLightsOf(action, top, SbMatrix::identity());
    }
}

#define QV_SCOPED_LIGHTS_METHOD(Name, Base, Method, Lit)                      \
    void Name::Method(SoGLRenderAction* action) {                             \
        drawLit(action, Lit, ownMatrix(this), [&] { Base::Method(action); }); \
    }

QV_REPLACEMENT_SOURCE(ScopedGroup, SoVRMLGroup, "VRMLGroup")
QV_SCOPED_LIGHTS_METHOD(ScopedGroup, SoVRMLGroup, GLRenderBelowPath, this)
QV_SCOPED_LIGHTS_METHOD(ScopedGroup, SoVRMLGroup, GLRenderInPath, this)
QV_REPLACEMENT_SOURCE(ScopedTransform, SoVRMLTransform, "VRMLTransform")
QV_SCOPED_LIGHTS_METHOD(ScopedTransform, SoVRMLTransform, GLRenderBelowPath, this)
QV_SCOPED_LIGHTS_METHOD(ScopedTransform, SoVRMLTransform, GLRenderInPath, this)
QV_REPLACEMENT_SOURCE(ScopedCollision, SoVRMLCollision, "VRMLCollision")
QV_SCOPED_LIGHTS_METHOD(ScopedCollision, SoVRMLCollision, GLRenderBelowPath, this)
QV_SCOPED_LIGHTS_METHOD(ScopedCollision, SoVRMLCollision, GLRenderInPath, this)
QV_REPLACEMENT_SOURCE(ScopedAnchor, SoVRMLAnchor, "VRMLAnchor")
QV_SCOPED_LIGHTS_METHOD(ScopedAnchor, SoVRMLAnchor, GLRender, this)
QV_REPLACEMENT_SOURCE(ScopedInline, SoVRMLInline, "VRMLInline")
QV_SCOPED_LIGHTS_METHOD(ScopedInline, SoVRMLInline, GLRender, inlineTop(this))

#undef QV_SCOPED_LIGHTS_METHOD

void installScopedLights() {
    installReplacement<ScopedDirectionalLight, SoVRMLDirectionalLight>();
    installReplacement<ScopedGroup, SoVRMLGroup>();
    installReplacement<ScopedTransform, SoVRMLTransform>();
    installReplacement<ScopedCollision, SoVRMLCollision>();
    installReplacement<ScopedAnchor, SoVRMLAnchor>();
    installReplacement<ScopedInline, SoVRMLInline>();
}

}  // namespace vrml
