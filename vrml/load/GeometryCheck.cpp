#include "vrml/load/GeometryCheck.h"

#include <Inventor/VRMLnodes/SoVRMLBox.h>
#include <Inventor/VRMLnodes/SoVRMLColor.h>
#include <Inventor/VRMLnodes/SoVRMLCone.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLCylinder.h>
#include <Inventor/VRMLnodes/SoVRMLElevationGrid.h>
#include <Inventor/VRMLnodes/SoVRMLExtrusion.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedLineSet.h>
#include <Inventor/VRMLnodes/SoVRMLNormal.h>
#include <Inventor/VRMLnodes/SoVRMLPointSet.h>
#include <Inventor/VRMLnodes/SoVRMLSphere.h>
#include <Inventor/VRMLnodes/SoVRMLText.h>
#include <Inventor/VRMLnodes/SoVRMLTextureCoordinate.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "vrml/load/FaceIndices.h"
#include "vrml/load/IndexFields.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kFacesDropped =
    "%s: %s of its %s faces name points that are not there; they were dropped";
constexpr const char* kLinesDropped =
    "%s: %s of its %s lines name points that are not there; they were dropped";
constexpr const char* kRowsDropped = "%s: %s of its %s rows lack heights; they were dropped";
constexpr const char* kAttributesLetGo =
    "%s: its %s do not cover its %s; they were let go and the %s drawn without them";
constexpr const char* kColoursDropped = "%s: %s colours for %s points; the colours were dropped";
constexpr const char* kEmptyLetGo = "%s: its %s node holds nothing; it was let go";
constexpr std::uint64_t kTrianglesPerCharacter = 32;

// Entries of the node in an attribute field: points, colours, normals or
// texture coordinates; -1 when the field holds none.
std::int64_t entriesOf(const SoSFNode& field) {
    const SoNode* n = field.getValue();
    if (n == nullptr) {
        return -1;
    }
    if (n->isOfType(SoVRMLCoordinate::getClassTypeId())) {
        return static_cast<const SoVRMLCoordinate*>(n)->point.getNum();
    }
    if (n->isOfType(SoVRMLColor::getClassTypeId())) {
        return static_cast<const SoVRMLColor*>(n)->color.getNum();
    }
    if (n->isOfType(SoVRMLNormal::getClassTypeId())) {
        return static_cast<const SoVRMLNormal*>(n)->vector.getNum();
    }
    if (n->isOfType(SoVRMLTextureCoordinate::getClassTypeId())) {
        return static_cast<const SoVRMLTextureCoordinate*>(n)->point.getNum();
    }
    return 0;
}

// The engine reads an attribute node without entries as if it had some:
// such a node is let go.
std::string letGoEmpty(SoNode* geometry, SoSFNode& field, const char* what) {
    if (field.getValue() == nullptr || entriesOf(field) != 0) {
        return {};
    }
    field.setValue(nullptr);
    return fillIn(kEmptyLetGo, {nodeLabel(geometry), what});
}

void joinInto(std::string& into, const std::string& more) {
    if (!more.empty()) {
        into += (into.empty() ? "" : "; ") + more;
    }
}

std::int64_t pointsOf(const SoSFNode& coord) {
    return std::max<std::int64_t>(entriesOf(coord), 0);
}

// An attribute node of a geometry with its index list and what it holds.
struct AttributeField {
    SoSFNode* node;
    SoMFInt32* index;  // null: found by row (ElevationGrid)
    const char* entries;
    bool perVertex;
};

FaceAttribute faceAttributeOf(const AttributeField& f) {
    return {spanOf(*f.index), entriesOf(*f.node), f.perVertex};
}

void letGo(const AttributeField& f) {
    f.node->setValue(nullptr);
    if (f.index != nullptr) {
        f.index->setNum(0);
    }
}

// One warning for the attributes let go ("colours and normals"); empty for none.
std::string letGoWarning(const SoNode* geometry, const std::vector<const char*>& entries,
                         const char* parts) {
    if (entries.empty()) {
        return {};
    }
    std::string list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        list += (i == 0 ? "" : last ? " and " : ", ") + std::string(entries[i]);
    }
    return fillIn(kAttributesLetGo, {nodeLabel(geometry), list, parts, parts});
}

// Lets go of each attribute that some face with its points there finds no
// entry of: the faces stay, drawn without it.
std::string letGoUncovered(SoNode* geometry, const SoMFInt32& coordIndex, std::int64_t points,
                           const std::vector<AttributeField>& fields, const char* parts) {
    std::vector<const char*> gone;
    for (const AttributeField& f : fields) {
        const FaceAttribute a = faceAttributeOf(f);
        if (a.count >= 0 && !attributeCovers(spanOf(coordIndex), points, a)) {
            letGo(f);
            gone.push_back(f.entries);
        }
    }
    return letGoWarning(geometry, gone, parts);
}

// Drops the faces (or lines) that name points not there, the attributes'
// indices kept in step.
std::string dropFacesWithoutPoints(SoNode* geometry, SoMFInt32& coordIndex, std::int64_t points,
                                   const std::vector<AttributeField>& fields, const char* pattern) {
    std::vector<FaceAttribute> attributes;
    for (const AttributeField& f : fields) {
        attributes.push_back(faceAttributeOf(f));
    }
    if (facesValid(spanOf(coordIndex), points, attributes)) {
        return {};
    }
    FaceRepair r = keepValidFaces(spanOf(coordIndex), points, attributes);
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        const FaceAttribute& a = attributes[k];
        if (a.count >= 0 && !(a.perVertex && a.index.size == 0)) {
            assign(*fields[k].index, r.attributeIndex[k]);
        }
    }
    assign(coordIndex, r.coordIndex);
    return fillIn(pattern,
                  {nodeLabel(geometry), std::to_string(r.dropped), std::to_string(r.faces)});
}

std::string mendFaceSet(SoVRMLIndexedFaceSet* n) {
    std::string out;
    joinInto(out, letGoEmpty(n, n->color, "Color"));
    joinInto(out, letGoEmpty(n, n->normal, "Normal"));
    joinInto(out, letGoEmpty(n, n->texCoord, "TextureCoordinate"));
    const std::vector<AttributeField> fields = {
        {&n->color, &n->colorIndex, "colours", n->colorPerVertex.getValue() != FALSE},
        {&n->normal, &n->normalIndex, "normals", n->normalPerVertex.getValue() != FALSE},
        {&n->texCoord, &n->texCoordIndex, "texture coordinates", true},
    };
    const std::int64_t points = pointsOf(n->coord);
    joinInto(out, letGoUncovered(n, n->coordIndex, points, fields, "faces"));
    joinInto(out, dropFacesWithoutPoints(n, n->coordIndex, points, fields, kFacesDropped));
    return out;
}

std::string mendLineSet(SoVRMLIndexedLineSet* n) {
    std::string out = letGoEmpty(n, n->color, "Color");
    const std::vector<AttributeField> fields = {
        {&n->color, &n->colorIndex, "colours", n->colorPerVertex.getValue() != FALSE}};
    const std::int64_t points = pointsOf(n->coord);
    joinInto(out, letGoUncovered(n, n->coordIndex, points, fields, "lines"));
    joinInto(out, dropFacesWithoutPoints(n, n->coordIndex, points, fields, kLinesDropped));
    return out;
}

std::string mendPointSet(SoVRMLPointSet* n) {
    const std::int64_t colours = entriesOf(n->color);
    const std::int64_t points = pointsOf(n->coord);
    if (colours < 0 || colours >= points) {
        return {};
    }
    n->color.setValue(nullptr);
    return fillIn(kColoursDropped, {nodeLabel(n), std::to_string(colours), std::to_string(points)});
}

// The rows an attribute of count entries fills: per vertex xDim a row, per
// face xDim - 1 a row after the first.
std::int64_t rowsFilled(std::int64_t count, std::int64_t xDim, bool perVertex) {
    if (count < 0) {
        return INT64_MAX;
    }
    if (perVertex) {
        return count / xDim;
    }
    return xDim < 2 ? INT64_MAX : count / (xDim - 1) + 1;
}

std::string mendElevationGrid(SoVRMLElevationGrid* n) {
    std::string out;
    joinInto(out, letGoEmpty(n, n->color, "Color"));
    joinInto(out, letGoEmpty(n, n->normal, "Normal"));
    joinInto(out, letGoEmpty(n, n->texCoord, "TextureCoordinate"));
    const std::int64_t xDim = n->xDimension.getValue();
    const std::int64_t zDim = n->zDimension.getValue();
    if (xDim <= 0 || zDim <= 0) {
        if (xDim < 0 || zDim < 0) {
            n->xDimension.setValue(std::max<std::int64_t>(xDim, 0));
            n->zDimension.setValue(std::max<std::int64_t>(zDim, 0));
        }
        return out;
    }
    const std::int64_t rows = std::min(rowsFilled(n->height.getNum(), xDim, true), zDim);
    const std::vector<AttributeField> fields = {
        {&n->color, nullptr, "colours", n->colorPerVertex.getValue() != FALSE},
        {&n->normal, nullptr, "normals", n->normalPerVertex.getValue() != FALSE},
        {&n->texCoord, nullptr, "texture coordinates", true},
    };
    std::vector<const char*> gone;
    for (const AttributeField& f : fields) {
        if (rowsFilled(entriesOf(*f.node), xDim, f.perVertex) < rows) {
            letGo(f);
            gone.push_back(f.entries);
        }
    }
    joinInto(out, letGoWarning(n, gone, "rows"));
    if (rows < zDim) {
        n->zDimension.setValue(static_cast<std::int32_t>(rows));
        joinInto(out, fillIn(kRowsDropped,
                             {nodeLabel(n), std::to_string(zDim - rows), std::to_string(zDim)}));
    }
    return out;
}

}  // namespace

std::string nodeLabel(const SoNode* node) {
    SoType engineType = node->getTypeId();
    // A type of the browser's own stands in for the engine's VRML type it
    // derives from, and is named as that.
    const auto isVrml = [](SoType t) {
        return std::string_view(t.getName().getString()).starts_with("VRML");
    };
    if (!isVrml(engineType) && isVrml(engineType.getParent())) {
        engineType = engineType.getParent();
    }
    std::string_view type = engineType.getName().getString();
    if (type.starts_with("VRML")) {
        type.remove_prefix(4);
    }
    const std::string name = node->getName().getString();
    return name.empty() ? std::string(type) : std::string(type) + " " + name;
}

bool isMendedGeometry(const SoNode* node) {
    return node->isOfType(SoVRMLIndexedFaceSet::getClassTypeId()) ||
           node->isOfType(SoVRMLIndexedLineSet::getClassTypeId()) ||
           node->isOfType(SoVRMLPointSet::getClassTypeId()) ||
           node->isOfType(SoVRMLElevationGrid::getClassTypeId());
}

std::string mendGeometry(SoNode* geometry) {
    if (geometry->isOfType(SoVRMLIndexedFaceSet::getClassTypeId())) {
        return mendFaceSet(static_cast<SoVRMLIndexedFaceSet*>(geometry));
    }
    if (geometry->isOfType(SoVRMLIndexedLineSet::getClassTypeId())) {
        return mendLineSet(static_cast<SoVRMLIndexedLineSet*>(geometry));
    }
    if (geometry->isOfType(SoVRMLPointSet::getClassTypeId())) {
        return mendPointSet(static_cast<SoVRMLPointSet*>(geometry));
    }
    if (geometry->isOfType(SoVRMLElevationGrid::getClassTypeId())) {
        return mendElevationGrid(static_cast<SoVRMLElevationGrid*>(geometry));
    }
    return {};
}

std::uint64_t geometryPrimitives(SoNode* geometry) {
    if (geometry->isOfType(SoVRMLIndexedFaceSet::getClassTypeId())) {
        return triangleCount(spanOf(static_cast<SoVRMLIndexedFaceSet*>(geometry)->coordIndex));
    }
    if (geometry->isOfType(SoVRMLIndexedLineSet::getClassTypeId())) {
        return segmentCount(spanOf(static_cast<SoVRMLIndexedLineSet*>(geometry)->coordIndex));
    }
    if (geometry->isOfType(SoVRMLPointSet::getClassTypeId())) {
        return static_cast<std::uint64_t>(pointsOf(static_cast<SoVRMLPointSet*>(geometry)->coord));
    }
    if (geometry->isOfType(SoVRMLElevationGrid::getClassTypeId())) {
        const auto* g = static_cast<SoVRMLElevationGrid*>(geometry);
        const std::int64_t x = std::max(g->xDimension.getValue() - 1, 0);
        const std::int64_t z = std::max(g->zDimension.getValue() - 1, 0);
        return static_cast<std::uint64_t>(2 * x * z);
    }
    if (geometry->isOfType(SoVRMLExtrusion::getClassTypeId())) {
        const auto* e = static_cast<SoVRMLExtrusion*>(geometry);
        const std::uint64_t spine = static_cast<std::uint64_t>(e->spine.getNum());
        const std::uint64_t cross = static_cast<std::uint64_t>(e->crossSection.getNum());
        return spine < 2 || cross < 2 ? 0 : 2 * (spine - 1) * (cross - 1) + 2 * cross;
    }
    if (geometry->isOfType(SoVRMLText::getClassTypeId())) {
        const auto* t = static_cast<SoVRMLText*>(geometry);
        std::uint64_t characters = 0;
        for (int i = 0; i < t->string.getNum(); ++i) {
            characters += static_cast<std::uint64_t>(t->string[i].getLength());
        }
        return characters * kTrianglesPerCharacter;
    }
    const bool primitive = geometry->isOfType(SoVRMLBox::getClassTypeId()) ||
                           geometry->isOfType(SoVRMLCone::getClassTypeId()) ||
                           geometry->isOfType(SoVRMLCylinder::getClassTypeId()) ||
                           geometry->isOfType(SoVRMLSphere::getClassTypeId());
    if (!primitive) {
        return 0;
    }
    SoGetPrimitiveCountAction count;
    count.apply(geometry);
    return static_cast<std::uint64_t>(count.getTriangleCount());
}

}  // namespace vrml
