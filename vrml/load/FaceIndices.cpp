#include "vrml/load/FaceIndices.h"

namespace vrml {
namespace {

bool within(std::int64_t value, std::int64_t count) {
    return value >= 0 && value < count;
}

// Calls visit(begin, end, face) for each run between -1 entries; every run
// that a -1 ends takes a face number, an empty one too, as the engine counts.
template <typename Visit>
void forEachFace(IndexSpan coordIndex, Visit visit) {
    std::size_t begin = 0;
    std::size_t face = 0;
    for (std::size_t i = 0; i <= coordIndex.size; ++i) {
        const bool end = i == coordIndex.size;
        if (!end && coordIndex.values[i] != -1) {
            continue;
        }
        if (i > begin) {
            visit(begin, i, face);
        }
        if (!end || i > begin) {
            ++face;
        }
        begin = i + 1;
    }
}

bool attributeValid(const FaceAttribute& a, IndexSpan coordIndex, std::size_t begin,
                    std::size_t end, std::size_t face) {
    if (a.count < 0) {
        return true;
    }
    if (!a.perVertex) {
        if (a.index.size == 0) {
            return within(static_cast<std::int64_t>(face), a.count);
        }
        return face < a.index.size && within(a.index.values[face], a.count);
    }
    for (std::size_t i = begin; i < end; ++i) {
        const std::int64_t value =
            a.index.size == 0 ? coordIndex.values[i] : (i < a.index.size ? a.index.values[i] : -1);
        if (!within(value, a.count)) {
            return false;
        }
    }
    return true;
}

bool pointsThere(IndexSpan coordIndex, std::int64_t coordCount, std::size_t begin,
                 std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        if (!within(coordIndex.values[i], coordCount)) {
            return false;
        }
    }
    return true;
}

bool faceValid(IndexSpan coordIndex, std::int64_t coordCount,
               const std::vector<FaceAttribute>& attributes, std::size_t begin, std::size_t end,
               std::size_t face) {
    if (!pointsThere(coordIndex, coordCount, begin, end)) {
        return false;
    }
    for (const FaceAttribute& a : attributes) {
        if (!attributeValid(a, coordIndex, begin, end, face)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool facesValid(IndexSpan coordIndex, std::int64_t coordCount,
                const std::vector<FaceAttribute>& attributes) {
    bool valid = true;
    forEachFace(coordIndex, [&](std::size_t begin, std::size_t end, std::size_t face) {
        valid = valid && faceValid(coordIndex, coordCount, attributes, begin, end, face);
    });
    return valid;
}

bool attributeCovers(IndexSpan coordIndex, std::int64_t coordCount,
                     const FaceAttribute& attribute) {
    bool covers = true;
    forEachFace(coordIndex, [&](std::size_t begin, std::size_t end, std::size_t face) {
        covers = covers && (!pointsThere(coordIndex, coordCount, begin, end) ||
                            attributeValid(attribute, coordIndex, begin, end, face));
    });
    return covers;
}

FaceRepair keepValidFaces(IndexSpan coordIndex, std::int64_t coordCount,
                          const std::vector<FaceAttribute>& attributes) {
    FaceRepair out;
    out.attributeIndex.resize(attributes.size());
    forEachFace(coordIndex, [&](std::size_t begin, std::size_t end, std::size_t face) {
        ++out.faces;
        if (!faceValid(coordIndex, coordCount, attributes, begin, end, face)) {
            ++out.dropped;
            return;
        }
        out.coordIndex.insert(out.coordIndex.end(), coordIndex.values + begin,
                              coordIndex.values + end);
        out.coordIndex.push_back(-1);
        for (std::size_t k = 0; k < attributes.size(); ++k) {
            const FaceAttribute& a = attributes[k];
            std::vector<std::int32_t>& index = out.attributeIndex[k];
            if (a.count < 0 || (a.perVertex && a.index.size == 0)) {
                continue;
            }
            if (!a.perVertex) {
                index.push_back(a.index.size == 0 ? static_cast<std::int32_t>(face)
                                                  : a.index.values[face]);
                continue;
            }
            index.insert(index.end(), a.index.values + begin, a.index.values + end);
            index.push_back(-1);
        }
    });
    return out;
}

std::uint64_t triangleCount(IndexSpan coordIndex) {
    std::uint64_t n = 0;
    forEachFace(coordIndex, [&](std::size_t begin, std::size_t end, std::size_t) {
        n += end - begin >= 3 ? end - begin - 2 : 0;
    });
    return n;
}

std::uint64_t segmentCount(IndexSpan coordIndex) {
    std::uint64_t n = 0;
    forEachFace(coordIndex,
                [&](std::size_t begin, std::size_t end, std::size_t) { n += end - begin - 1; });
    return n;
}

}  // namespace vrml
