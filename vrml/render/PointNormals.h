#pragma once
// The normals the engine makes for an IndexedFaceSet that gives none: each
// corner takes the normal of its face plus those of the other faces at its
// point that meet that face within the crease angle. Made here with flat
// arrays (the engine keeps a list a point and grows its arrays by doubling),
// and kept only when every point ends up with one normal, so that one
// normal a point draws the same picture.
#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <functional>

namespace vrml {

struct FaceSetGeometry {
    const SbVec3f* points = nullptr;
    int numPoints = 0;
    const std::int32_t* index = nullptr;  // faces, each ended by a negative index
    int numIndices = 0;
    float creaseAngle = 0;
    bool ccw = true;
};

struct PointNormalsMade {
    bool made = false;            // out holds the normals
    bool everyPointUsed = false;  // every point is a corner of some face
};

// Fills out (numPoints normals) when the index list is plain (every index
// a point, every face three corners or more, no point twice in a face) and
// every point has one normal. pause is called now and then; when it returns
// false the work stops and nothing is made.
PointNormalsMade normalsPerPoint(const FaceSetGeometry& geometry, SbVec3f* out,
                                 const std::function<bool()>& pause = {});

}  // namespace vrml
