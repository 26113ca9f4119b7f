#include "vrml/render/DrawnText.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/VRMLnodes/SoVRMLFontStyle.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/elements/SoGLLazyElement.h>

#include <GL/gl.h>

#include "vrml/load/Replacements.h"
#include "vrml/render/TextGlyphs.h"

namespace vrml {
namespace {

std::vector<std::string> strings(const SoMFString& field) {
    std::vector<std::string> out;
    for (int i = 0; i < field.getNum(); ++i) {
        out.emplace_back(field[i].getString());
    }
    return out;
}

TextLayout layoutOf(const SoVRMLText& text) {
    TextLayout layout;
    layout.lines = strings(text.string);
    for (int i = 0; i < text.length.getNum(); ++i) {
        layout.lengths.push_back(text.length[i]);
    }
    layout.maxExtent = text.maxExtent.getValue();
    const SoNode* style = text.fontStyle.getValue();
    if (style != nullptr && style->isOfType(SoVRMLFontStyle::getClassTypeId())) {
        const auto* fs = static_cast<const SoVRMLFontStyle*>(style);
        TextStyle& s = layout.style;
        s.size = fs->size.getValue();
        s.spacing = fs->spacing.getValue();
        s.family = strings(fs->family);
        s.style = fs->style.getNum() > 0 ? fs->style[0].getString() : "PLAIN";
        const std::vector<std::string> justify = strings(fs->justify);
        s.majorJustify = justify.size() > 0 ? justify[0] : "BEGIN";
        s.minorJustify = justify.size() > 1 ? justify[1] : "FIRST";
        s.leftToRight = fs->leftToRight.getValue() != FALSE;
        s.topToBottom = fs->topToBottom.getValue() != FALSE;
    }
    return layout;
}

// All that decides the triangles, as one text.
std::string keyOf(const TextLayout& l) {
    std::string key;
    for (const std::string& line : l.lines) {
        key += line + '\n';
    }
    for (float f : l.lengths) {
        key += std::to_string(f) + ',';
    }
    const TextStyle& s = l.style;
    key += std::to_string(l.maxExtent) + '|' + std::to_string(s.size) + '|' +
           std::to_string(s.spacing) + '|' + s.style + '|' + s.majorJustify + '|' + s.minorJustify +
           '|' + (s.topToBottom ? "t" : "b");
    for (const std::string& f : s.family) {
        key += '|' + f;
    }
    return key;
}

}  // namespace

SO_NODE_SOURCE(DrawnText);

void DrawnText::initClass() {
    SO_NODE_INIT_CLASS(DrawnText, SoVRMLText, "VRMLText");
}

DrawnText::DrawnText() {
    SO_NODE_CONSTRUCTOR(DrawnText);
    isBuiltIn = TRUE;
}

const std::vector<SbVec3f>& DrawnText::triangles() {
    const TextLayout layout = layoutOf(*this);
    const std::string key = keyOf(layout);
    if (key != builtFor_) {
        builtFor_ = key;
        triangles_ = textTriangles(layout);
    }
    return triangles_;
}

void DrawnText::GLRender(SoGLRenderAction* action) {
    if (!shouldGLRender(action)) {
        return;
    }
    const std::vector<SbVec3f>& tris = triangles();
    SoState* state = action->getState();
    // Seen from either side, lit from the front.
    SoGLLazyElement::setBackfaceCulling(state, FALSE);
    SoGLLazyElement::setTwosideLighting(state, TRUE);
    SoMaterialBundle material(action);
    material.sendFirst();
    glNormal3f(0, 0, 1);
    glBegin(GL_TRIANGLES);
    for (const SbVec3f& v : tris) {
        glVertex3fv(v.getValue());
    }
    glEnd();
}

void DrawnText::getPrimitiveCount(SoGetPrimitiveCountAction* action) {
    action->addNumTriangles(static_cast<int>(triangles().size() / 3));
}

void DrawnText::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center) {
    box.makeEmpty();
    for (const SbVec3f& v : triangles()) {
        box.extendBy(v);
    }
    center = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getCenter();
}

void DrawnText::generatePrimitives(SoAction* action) {
    const std::vector<SbVec3f>& tris = triangles();
    SoPrimitiveVertex pv;
    pv.setNormal(SbVec3f(0, 0, 1));
    beginShape(action, TRIANGLES);
    for (const SbVec3f& v : tris) {
        pv.setPoint(v);
        shapeVertex(&pv);
    }
    endShape();
}

void installDrawnText() {
    installReplacement<DrawnText, SoVRMLText>();
}

}  // namespace vrml
