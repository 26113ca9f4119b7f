#include "vrml/load/StateShapeCheck.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/elements/SoCoordinateElement.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoMaterialBindingElement.h>
#include <Inventor/elements/SoMultiTextureCoordinateElement.h>
#include <Inventor/elements/SoNormalBindingElement.h>
#include <Inventor/elements/SoNormalElement.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoQuadMesh.h>
#include <Inventor/nodes/SoTriangleStripSet.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <algorithm>
#include <limits>

#include "vrml/load/FaceIndices.h"
#include "vrml/load/GeometryCheck.h"
#include "vrml/load/IndexFields.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kMended =
    "%s: indices or vertex counts past the points, materials, normals or texture coordinates "
    "before it were dropped";

constexpr const char* kInOrder =
    "%s: materials or normals bound per face or part through no index; they are taken in order";

struct Counts {
    std::int64_t coords = 0;
    std::int64_t materials = 0;
    std::int64_t normals = 0;
    std::int64_t texCoords = 0;
};

Counts countsAt(SoState* state, const SoVertexShape* shape) {
    Counts c;
    c.coords = SoCoordinateElement::getInstance(state)->getNum();
    c.materials = SoLazyElement::getInstance(state)->getNumDiffuse();
    c.normals = SoNormalElement::getInstance(state)->getNum();
    c.texCoords = SoMultiTextureCoordinateElement::getInstance(state)->getNum();
    const SoNode* p = shape->vertexProperty.getValue();
    if (p != nullptr && p->isOfType(SoVertexProperty::getClassTypeId())) {
        const auto* vp = static_cast<const SoVertexProperty*>(p);
        if (vp->vertex.getNum() > 0) {
            c.coords = vp->vertex.getNum();
        }
        if (vp->orderedRGBA.getNum() > 0) {
            c.materials = vp->orderedRGBA.getNum();
        }
        if (vp->normal.getNum() > 0) {
            c.normals = vp->normal.getNum();
        }
        if (vp->texCoord.getNum() > 0) {
            c.texCoords = vp->texCoord.getNum();
        }
    }
    return c;
}

// The engine takes an index whose first entry is negative (the default, a
// lone -1) as none given: the shape's coordIndex, or the faces in order.
bool given(const SoMFInt32& index) {
    return index.getNum() > 0 && index[0] >= 0;
}

// Entries that name nothing there point at the first entry; with no entries
// at all, the index goes.
bool clampIndex(SoMFInt32& index, std::int64_t count) {
    bool changed = false;
    if (!given(index)) {
        return false;
    }
    if (count <= 0) {
        changed = index.getNum() > 0;
        index.setNum(0);
        return changed;
    }
    for (int i = 0; i < index.getNum(); ++i) {
        if (index[i] < -1 || index[i] >= count) {
            index.set1Value(i, 0);
            changed = true;
        }
    }
    return changed;
}

// Per face or per part through an index the shape does not give: the
// engine reads no index at all (and crashes); the faces, or the parts, take
// the entries in order instead.
bool indexInOrder(SoMFInt32& index, bool perPart, const SoIndexedShape* s) {
    if (given(index)) {
        return false;
    }
    const IndexSpan coords = spanOf(s->coordIndex);
    const bool lines = s->isOfType(SoIndexedLineSet::getClassTypeId());
    std::vector<std::int32_t> order;
    std::int32_t run = 0;
    for (std::size_t i = 0; i <= coords.size; ++i) {
        const bool end = i == coords.size || coords.values[i] < 0;
        if (!end) {
            ++run;
            continue;
        }
        const std::int32_t parts = perPart && lines ? std::max(run - 1, 0) : (run > 0 ? 1 : 0);
        for (std::int32_t k = 0; k < parts; ++k) {
            order.push_back(static_cast<std::int32_t>(order.size()));
        }
        run = 0;
    }
    if (order.empty()) {
        return false;
    }
    assign(index, order);
    return true;
}

// The two kinds of binding number their values alike.
static_assert(int(SoNormalBindingElement::PER_PART_INDEXED) ==
                  int(SoMaterialBindingElement::PER_PART_INDEXED) &&
              int(SoNormalBindingElement::PER_FACE_INDEXED) ==
                  int(SoMaterialBindingElement::PER_FACE_INDEXED));

bool indexedBinding(int binding, bool* perPart) {
    *perPart = binding == SoMaterialBindingElement::PER_PART_INDEXED;
    return binding == SoMaterialBindingElement::PER_PART_INDEXED ||
           binding == SoMaterialBindingElement::PER_FACE_INDEXED;
}

bool orderUnindexed(SoState* state, SoIndexedShape* s) {
    bool changed = false;
    bool perPart = false;
    if (indexedBinding(SoMaterialBindingElement::get(state), &perPart)) {
        changed |= indexInOrder(s->materialIndex, perPart, s);
    }
    if (indexedBinding(SoNormalBindingElement::get(state), &perPart)) {
        changed |= indexInOrder(s->normalIndex, perPart, s);
    }
    return changed;
}

bool mendIndexed(SoIndexedShape* s, const Counts& c) {
    SoMFInt32* aux[] = {&s->materialIndex, &s->normalIndex, &s->textureCoordIndex};
    const std::int64_t counts[] = {c.materials, c.normals, c.texCoords};
    std::vector<FaceAttribute> kept;  // kept in step, never a reason to drop a face
    for (SoMFInt32* index : aux) {
        kept.push_back({given(*index) ? spanOf(*index) : IndexSpan{},
                        std::numeric_limits<std::int64_t>::max(),
                        index->getNum() >= s->coordIndex.getNum()});
    }
    bool changed = false;
    if (!facesValid(spanOf(s->coordIndex), c.coords, kept)) {
        FaceRepair r = keepValidFaces(spanOf(s->coordIndex), c.coords, kept);
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (kept[k].index.size > 0) {
                assign(*aux[k], r.attributeIndex[k]);
            }
        }
        assign(s->coordIndex, r.coordIndex);
        changed = true;
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        changed |= clampIndex(*aux[k], counts[k]);
    }
    return changed;
}

// Vertex counts that end within the points there are; -1 takes the rest.
bool cutCounts(SoMFInt32& numVertices, std::int64_t available) {
    std::vector<std::int32_t> out;
    std::int64_t used = 0;
    bool changed = false;
    for (int i = 0; i < numVertices.getNum(); ++i) {
        const std::int32_t n = numVertices[i];
        const bool rest = n == -1 && i == numVertices.getNum() - 1;
        if (rest || (n >= 0 && used + n <= available)) {
            out.push_back(n);
            used += std::max(n, 0);
            continue;
        }
        changed = true;
        break;
    }
    if (changed) {
        assign(numVertices, out);
    }
    return changed;
}

bool mendNonIndexed(SoNonIndexedShape* s, const Counts& c) {
    bool changed = false;
    std::int64_t start = s->startIndex.getValue();
    if (start < 0 || start > c.coords) {
        s->startIndex.setValue(0);
        start = 0;
        changed = true;
    }
    const std::int64_t available = c.coords - start;
    if (s->isOfType(SoPointSet::getClassTypeId())) {
        auto* p = static_cast<SoPointSet*>(s);
        if (p->numPoints.getValue() < -1 || p->numPoints.getValue() > available) {
            p->numPoints.setValue(static_cast<std::int32_t>(available));
            changed = true;
        }
    } else if (s->isOfType(SoFaceSet::getClassTypeId())) {
        changed |= cutCounts(static_cast<SoFaceSet*>(s)->numVertices, available);
    } else if (s->isOfType(SoLineSet::getClassTypeId())) {
        changed |= cutCounts(static_cast<SoLineSet*>(s)->numVertices, available);
    } else if (s->isOfType(SoTriangleStripSet::getClassTypeId())) {
        changed |= cutCounts(static_cast<SoTriangleStripSet*>(s)->numVertices, available);
    } else if (s->isOfType(SoQuadMesh::getClassTypeId())) {
        auto* q = static_cast<SoQuadMesh*>(s);
        const std::int64_t row = std::max(q->verticesPerRow.getValue(), 0);
        const std::int64_t column = std::max(q->verticesPerColumn.getValue(), 0);
        if (row * column > available || q->verticesPerRow.getValue() < 0) {
            q->verticesPerRow.setValue(static_cast<std::int32_t>(row));
            q->verticesPerColumn.setValue(
                static_cast<std::int32_t>(row == 0 ? 0 : std::min(column, available / row)));
            changed = true;
        }
    }
    return changed;
}

struct Mending {
    std::vector<std::string> warnings;
};

SoCallbackAction::Response check(void* data, SoCallbackAction* action, const SoNode* node) {
    auto* shape = const_cast<SoVertexShape*>(static_cast<const SoVertexShape*>(node));
    const Counts counts = countsAt(action->getState(), shape);
    bool changed = false;
    if (shape->isOfType(SoIndexedShape::getClassTypeId())) {
        auto* indexed = static_cast<SoIndexedShape*>(shape);
        if (orderUnindexed(action->getState(), indexed)) {
            static_cast<Mending*>(data)->warnings.push_back(fillIn(kInOrder, {nodeLabel(shape)}));
        }
        changed = mendIndexed(indexed, counts);
    } else if (shape->isOfType(SoNonIndexedShape::getClassTypeId())) {
        changed = mendNonIndexed(static_cast<SoNonIndexedShape*>(shape), counts);
    }
    if (changed) {
        static_cast<Mending*>(data)->warnings.push_back(fillIn(kMended, {nodeLabel(shape)}));
    }
    return SoCallbackAction::CONTINUE;
}

}  // namespace

std::vector<std::string> mendStateShapes(SoNode* scene) {
    Mending mending;
    SoCallbackAction action;
    action.addPreCallback(SoVertexShape::getClassTypeId(), &check, &mending);
    action.apply(scene);
    return std::move(mending.warnings);
}

}  // namespace vrml
