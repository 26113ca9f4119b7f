#include "vrml/render/FaceColourGrid.h"

#include <Inventor/VRMLnodes/SoVRMLColor.h>
#include <Inventor/VRMLnodes/SoVRMLNormal.h>
#include <Inventor/VRMLnodes/SoVRMLTextureCoordinate.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/elements/SoGLMultiTextureEnabledElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/system/gl.h>

#include "vrml/load/Replacements.h"

namespace vrml {
namespace {

// What one quad is drawn from: its corners in the engine's order (the row
// after first), each a point index and a position.
struct Quad {
    int index[4];
    SbVec3f corner[4];
};

Quad quadAt(const float* heights, int x, int z, int xDim, float dx, float dz) {
    Quad q;
    const int at[4][2] = {{x, z + 1}, {x + 1, z + 1}, {x + 1, z}, {x, z}};
    for (int k = 0; k < 4; ++k) {
        q.index[k] = at[k][0] + at[k][1] * xDim;
        q.corner[k].setValue(at[k][0] * dx, heights[q.index[k]], at[k][1] * dz);
    }
    return q;
}

// The quad's own normal, across its diagonals, up for a counterclockwise grid.
SbVec3f flatNormal(const Quad& q, bool ccw) {
    SbVec3f n = (q.corner[2] - q.corner[0]).cross(q.corner[3] - q.corner[1]);
    n.normalize();
    return ccw ? n : -n;
}

}  // namespace

QV_REPLACEMENT_SOURCE(FaceColourGrid, SoVRMLElevationGrid, "VRMLElevationGrid")

bool FaceColourGrid::colourPerFace() const {
    return color.getValue() != nullptr && colorPerVertex.getValue() == FALSE;
}

void FaceColourGrid::GLRender(SoGLRenderAction* action) {
    if (!colourPerFace()) {
        SoVRMLElevationGrid::GLRender(action);
        return;
    }
    const int xDim = xDimension.getValue();
    const int zDim = zDimension.getValue();
    if (xDim < 2 || zDim < 2 || height.getNum() < xDim * zDim || !shouldGLRender(action)) {
        return;
    }
    SoState* state = action->getState();
    state->push();
    color.getValue()->GLRender(action);
    setupShapeHints(state, ccw.getValue(), solid.getValue());
    drawQuads(action);
    state->pop();
}

// The geometry check has made sure the colours (and normals and texture
// coordinates, when given) cover every quad. Normals not given are each
// quad's own: the grid is drawn flat, as its colours are.
void FaceColourGrid::drawQuads(SoGLRenderAction* action) {
    SoState* state = action->getState();
    const int xDim = xDimension.getValue();
    const int zDim = zDimension.getValue();
    const float dx = xSpacing.getValue();
    const float dz = zSpacing.getValue();
    SoMaterialBundle mb(action);
    mb.sendFirst();
    const bool lit = !mb.isColorOnly();
    const bool textured = SoGLMultiTextureEnabledElement::get(state) != FALSE;
    const auto* normals = static_cast<const SoVRMLNormal*>(normal.getValue());
    const auto* points = static_cast<const SoVRMLTextureCoordinate*>(texCoord.getValue());
    const bool normalPerPoint = normals != nullptr && normalPerVertex.getValue() != FALSE;
    glBegin(GL_QUADS);
    int face = 0;
    for (int z = 0; z + 1 < zDim; ++z) {
        for (int x = 0; x + 1 < xDim; ++x, ++face) {
            const Quad q = quadAt(height.getValues(0), x, z, xDim, dx, dz);
            mb.send(face, TRUE);
            if (lit && !normalPerPoint) {
                const SbVec3f n = normals != nullptr ? normals->vector[face]
                                                     : flatNormal(q, ccw.getValue() != FALSE);
                glNormal3fv(n.getValue());
            }
            for (int k = 0; k < 4; ++k) {
                if (lit && normalPerPoint) {
                    glNormal3fv(normals->vector[q.index[k]].getValue());
                }
                if (textured) {
                    const int px = q.index[k] % xDim;
                    const int pz = q.index[k] / xDim;
                    const SbVec2f t = points != nullptr ? points->point[q.index[k]]
                                                        : SbVec2f(float(px) / float(xDim - 1),
                                                                  float(pz) / float(zDim - 1));
                    glTexCoord2fv(t.getValue());
                }
                glVertex3fv(q.corner[k].getValue());
            }
        }
    }
    glEnd();
}

void installFaceColourGrid() {
    installReplacement<FaceColourGrid, SoVRMLElevationGrid>();
}

}  // namespace vrml
