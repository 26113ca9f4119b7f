#pragma once
// The index lists of indexed geometry: faces (or polylines) are the runs of
// coordIndex between -1 entries, and colours, normals and texture
// coordinates are found per vertex or per face, through their own index or
// in order. The engine reads whatever an index names, so a face that names
// an entry its node lacks must go before the engine sees it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vrml {

struct IndexSpan {
    const std::int32_t* values = nullptr;
    std::size_t size = 0;
};

struct FaceAttribute {
    IndexSpan index;          // its own index list; empty: coordIndex, or the face number
    std::int64_t count = -1;  // entries its node holds; negative: there is no node
    bool perVertex = true;
};

// True when every face names only entries that are there.
bool facesValid(IndexSpan coordIndex, std::int64_t coordCount,
                const std::vector<FaceAttribute>& attributes);

// True when every face whose points are all there finds its entries of the
// attribute: one that does not is let go whole, and its faces kept.
bool attributeCovers(IndexSpan coordIndex, std::int64_t coordCount, const FaceAttribute& attribute);

struct FaceRepair {
    std::size_t faces = 0;    // faces named, empty runs left out
    std::size_t dropped = 0;  // of those
    std::vector<std::int32_t> coordIndex;
    // For each attribute: its new index list. An attribute found by face
    // number gets one naming the faces kept; one found through coordIndex
    // keeps an empty list.
    std::vector<std::vector<std::int32_t>> attributeIndex;
};

// The faces that name only entries that are there, each ending in -1.
FaceRepair keepValidFaces(IndexSpan coordIndex, std::int64_t coordCount,
                          const std::vector<FaceAttribute>& attributes);

// Triangles of the faces (a face of n corners makes n - 2), or segments of
// the polylines.
std::uint64_t triangleCount(IndexSpan coordIndex);
std::uint64_t segmentCount(IndexSpan coordIndex);

}  // namespace vrml
