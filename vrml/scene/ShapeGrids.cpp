#include "vrml/scene/ShapeGrids.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoShape.h>

#include <algorithm>
#include <cmath>

namespace vrml {
namespace {

constexpr std::size_t kLargeShape = 2000;  // triangles from which a shape gets a grid
constexpr float kTrianglesPerCell = 4.0f;

void addTriangle(void* data, SoCallbackAction*, const SoPrimitiveVertex* a,
                 const SoPrimitiveVertex* b, const SoPrimitiveVertex* c) {
    auto* corners = static_cast<std::vector<SbVec3f>*>(data);
    corners->push_back(a->getPoint());
    corners->push_back(b->getPoint());
    corners->push_back(c->getPoint());
}

std::vector<SbVec3f> trianglesOf(SoNode* shape) {
    std::vector<SbVec3f> corners;
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(), addTriangle, &corners);
    action.apply(shape);
    return corners;
}

}  // namespace

ShapeGrid::ShapeGrid(std::vector<SbVec3f> corners) : corners_(std::move(corners)) {
    for (const SbVec3f& p : corners_) {
        box_.extendBy(p);
    }
    const SbVec3f extent = box_.getMax() - box_.getMin();
    const float longest = std::max({extent[0], extent[1], extent[2], 1e-6f});
    // Cells of about kTrianglesPerCell triangles over the box's volume; a
    // flat box counts as one cell thick.
    const float cells = std::max(static_cast<float>(triangles()) / kTrianglesPerCell, 1.0f);
    float volume = 1.0f;
    int thick = 0;
    for (int i = 0; i < 3; ++i) {
        if (extent[i] > longest * 1e-3f) {
            volume *= extent[i];
            ++thick;
        }
    }
    cellSide_ = std::max(std::pow(volume / cells, 1.0f / std::max(thick, 1)), longest * 1e-3f);
    for (int i = 0; i < 3; ++i) {
        size_[i] = std::clamp(static_cast<int>(extent[i] / cellSide_) + 1, 1, 1024);
    }
    const int total = size_[0] * size_[1] * size_[2];
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(total) + 1, 0);
    auto eachCell = [&](std::size_t t, auto&& visit) {
        SbBox3f box;
        box.extendBy(corners_[t * 3]);
        box.extendBy(corners_[t * 3 + 1]);
        box.extendBy(corners_[t * 3 + 2]);
        int lo[3];
        int hi[3];
        cellOf(box.getMin(), lo);
        cellOf(box.getMax(), hi);
        for (int z = lo[2]; z <= hi[2]; ++z) {
            for (int y = lo[1]; y <= hi[1]; ++y) {
                for (int x = lo[0]; x <= hi[0]; ++x) {
                    visit(cell(x, y, z));
                }
            }
        }
    };
    for (std::size_t t = 0; t < triangles(); ++t) {
        eachCell(t, [&](int c) { ++counts[static_cast<std::size_t>(c) + 1]; });
    }
    for (int c = 0; c < total; ++c) {
        counts[static_cast<std::size_t>(c) + 1] += counts[static_cast<std::size_t>(c)];
    }
    cellStart_ = counts;
    triangleOf_.resize(cellStart_.back());
    for (std::size_t t = 0; t < triangles(); ++t) {
        eachCell(t, [&](int c) { triangleOf_[counts[static_cast<std::size_t>(c)]++] = t; });
    }
    testedAt_.assign(triangles(), 0);
}

void ShapeGrid::cellOf(const SbVec3f& p, int out[3]) const {
    for (int i = 0; i < 3; ++i) {
        const float at = (p[i] - box_.getMin()[i]) / cellSide_;
        out[i] = std::clamp(static_cast<int>(std::floor(at)), 0, size_[i] - 1);
    }
}

void ShapeGrid::pick(SoRayPickAction& action, const SbVec3f& a, const SbVec3f& b) {
    SbBox3f segment;
    segment.extendBy(a);
    segment.extendBy(b);
    if (!segment.intersect(box_)) {
        return;
    }
    if (++pickNumber_ == 0) {
        std::fill(testedAt_.begin(), testedAt_.end(), 0);
        pickNumber_ = 1;
    }
    int lo[3];
    int hi[3];
    cellOf(segment.getMin(), lo);
    cellOf(segment.getMax(), hi);
    for (int z = lo[2]; z <= hi[2]; ++z) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const int c = cell(x, y, z);
                for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
                    const std::uint32_t t = triangleOf_[i];
                    if (testedAt_[t] == pickNumber_) {
                        continue;
                    }
                    testedAt_[t] = pickNumber_;
                    const SbVec3f& v0 = corners_[t * 3];
                    const SbVec3f& v1 = corners_[t * 3 + 1];
                    const SbVec3f& v2 = corners_[t * 3 + 2];
                    SbVec3f point;
                    SbVec3f barycentric;
                    SbBool front = TRUE;
                    if (!action.intersect(v0, v1, v2, point, barycentric, front) ||
                        !action.isBetweenPlanes(point)) {
                        continue;
                    }
                    if (SoPickedPoint* picked = action.addIntersection(point, front)) {
                        SbVec3f normal = (v1 - v0).cross(v2 - v0);
                        normal.normalize();
                        picked->setObjectNormal(normal);
                    }
                }
            }
        }
    }
}

ShapeGrids::~ShapeGrids() {
    for (auto& [node, entry] : grids_) {
        node->unref();
    }
}

ShapeGrid* ShapeGrids::of(SoNode* shape) {
    auto it = grids_.find(shape);
    if (it != grids_.end() && it->second.nodeId == shape->getNodeId()) {
        return it->second.grid.get();
    }
    if (it == grids_.end()) {
        shape->ref();
        it = grids_.emplace(shape, Entry{}).first;
    }
    it->second.nodeId = shape->getNodeId();
    std::vector<SbVec3f> corners = trianglesOf(shape);
    it->second.grid = corners.size() / 3 >= kLargeShape
                          ? std::make_unique<ShapeGrid>(std::move(corners))
                          : nullptr;
    return it->second.grid.get();
}

void ShapeGrids::prune() {
    for (auto it = grids_.begin(); it != grids_.end();) {
        if (it->first->getRefCount() <= 1) {
            it->first->unref();
            it = grids_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vrml
