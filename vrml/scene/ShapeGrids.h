#pragma once
// The triangles of large face sets, sorted into a grid of boxes, so that a
// short ray (a step, or down to the ground) tests only the few triangles
// near it and not every triangle of the shape. Each grid is built the first
// time a shape is bumped into and again when the shape changes.
#include <Inventor/SbBox3f.h>
#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class SoNode;
class SoRayPickAction;

namespace vrml {

class ShapeGrid {
  public:
    explicit ShapeGrid(std::vector<SbVec3f> corners);  // three a triangle
    std::size_t triangles() const { return corners_.size() / 3; }
    // Picks the triangles near the segment from a to b (object space).
    void pick(SoRayPickAction& action, const SbVec3f& a, const SbVec3f& b);

  private:
    int cell(int x, int y, int z) const { return (z * size_[1] + y) * size_[0] + x; }
    void cellOf(const SbVec3f& p, int out[3]) const;

    std::vector<SbVec3f> corners_;
    SbBox3f box_;
    float cellSide_ = 1.0f;
    int size_[3] = {1, 1, 1};
    std::vector<std::uint32_t> cellStart_;  // into triangleOf_, one a cell and one more
    std::vector<std::uint32_t> triangleOf_;
    std::vector<std::uint32_t> testedAt_;  // the pick a triangle was last tested in
    std::uint32_t pickNumber_ = 0;
};

class ShapeGrids {
  public:
    ShapeGrids() = default;
    ~ShapeGrids();
    ShapeGrids(const ShapeGrids&) = delete;
    ShapeGrids& operator=(const ShapeGrids&) = delete;

    // The grid of a large face set; null for a small one.
    ShapeGrid* of(SoNode* shape);
    // Forgets the shapes no longer in any scene.
    void prune();

  private:
    struct Entry {
        std::uint64_t nodeId;
        std::unique_ptr<ShapeGrid> grid;  // null: a small shape
    };
    std::map<SoNode*, Entry> grids_;  // each shape held
};

}  // namespace vrml
