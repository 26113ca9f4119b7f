#include "vrml/render/PointNormals.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <numeric>

namespace vrml {
namespace {

constexpr int kPauseEvery = 1 << 15;  // faces or points between two calls of pause

// Three floats, added and multiplied in line (the engine's vector calls
// are out of line, and this runs for every face and point).
struct Vec {
    float x, y, z;
};

Vec at(const SbVec3f& v) {
    return {v[0], v[1], v[2]};
}

Vec minus(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Of unit length; zero stays zero.
Vec unit(const Vec& v) {
    const float length = std::sqrt(dot(v, v));
    if (!(length > 0)) {
        return v;
    }
    const float inverse = 1.0f / length;
    return {v.x * inverse, v.y * inverse, v.z * inverse};
}

// The unit normal of one face: from its first three corners for a triangle,
// by Newell's sums over all its edges for more; zero when it has no area.
Vec faceNormal(const SbVec3f* p, const std::int32_t* corner, int count, bool ccw) {
    if (count == 3) {
        const Vec a = at(p[corner[0]]);
        const Vec b = at(p[corner[1]]);
        const Vec c = at(p[corner[2]]);
        return unit(ccw ? cross(minus(c, b), minus(a, b)) : cross(minus(a, b), minus(c, b)));
    }
    Vec n{0, 0, 0};
    for (int k = 0; k < count; ++k) {
        const Vec from = at(p[corner[k]]);
        const Vec to = at(p[corner[k + 1 < count ? k + 1 : 0]]);
        n.x += (from.y - to.y) * (from.z + to.z);
        n.y += (from.z - to.z) * (from.x + to.x);
        n.z += (from.x - to.x) * (from.y + to.y);
    }
    n = unit(n);
    return ccw ? n : Vec{-n.x, -n.y, -n.z};
}

// Calls pause every kPauseEvery steps; false once it said stop.
class Pacer {
  public:
    explicit Pacer(const std::function<bool()>& pause) : pause_(pause) {}
    bool step() {
        if (++steps_ < kPauseEvery) {
            return true;
        }
        steps_ = 0;
        return !pause_ || pause_();
    }

  private:
    const std::function<bool()>& pause_;
    int steps_ = 0;
};

// The faces of a plain index list, in order: face(first, count) for each.
// False when the list is not plain, or pause said stop.
template <typename F>
bool forEachFace(const FaceSetGeometry& g, Pacer& pacer, F face) {
    int start = 0;
    for (int i = 0; i <= g.numIndices; ++i) {
        const bool end = i == g.numIndices || g.index[i] < 0;
        if (!end) {
            if (g.index[i] >= g.numPoints) {
                return false;
            }
            continue;
        }
        const int count = i - start;
        if (count > 0 || i < g.numIndices) {
            if (count < 3) {
                return false;
            }
            face(g.index + start, count);
        }
        start = i + 1;
        if (!pacer.step()) {
            return false;
        }
    }
    return true;
}

// Each face's normal, and for each point the faces it is a corner of, in
// face order: the faces of point v are faces[first[v]] up to
// faces[first[v + 1]]. The arrays are left unset when made (only what is
// written is touched).
struct PointFaces {
    std::unique_ptr<std::int32_t[]> first;  // numPoints + 1
    std::unique_ptr<std::int32_t[]> faces;
    std::unique_ptr<Vec[]> faceNormals;
};

bool collectPointFaces(const FaceSetGeometry& g, Pacer& pacer, PointFaces& out) {
    const auto numPoints = static_cast<std::size_t>(g.numPoints);
    out.first = std::make_unique_for_overwrite<std::int32_t[]>(numPoints + 1);
    std::fill(out.first.get(), out.first.get() + numPoints + 1, 0);
    // A face takes three indices and its end at least.
    out.faceNormals =
        std::make_unique_for_overwrite<Vec[]>(static_cast<std::size_t>(g.numIndices) / 4 + 1);
    std::size_t corners = 0;
    std::size_t faces = 0;
    const bool plain = forEachFace(g, pacer, [&](const std::int32_t* corner, int count) {
        for (int k = 0; k < count; ++k) {
            ++out.first[static_cast<std::size_t>(corner[k]) + 1];
        }
        corners += static_cast<std::size_t>(count);
        out.faceNormals[faces++] = faceNormal(g.points, corner, count, g.ccw);
    });
    if (!plain) {
        return false;
    }
    std::int32_t* const first = out.first.get();
    std::partial_sum(first, first + numPoints + 1, first);
    out.faces = std::make_unique_for_overwrite<std::int32_t[]>(corners);
    // Each point's slot fills from its start; the starts end up one point
    // along, and are moved back after.
    std::int32_t face = 0;
    if (!forEachFace(g, pacer, [&](const std::int32_t* corner, int count) {
            for (int k = 0; k < count; ++k) {
                out.faces[static_cast<std::size_t>(first[corner[k]]++)] = face;
            }
            ++face;
        })) {
        return false;
    }
    std::copy_backward(first, first + numPoints, first + numPoints + 1);
    first[0] = 0;
    return true;
}

// The one normal of a point whose faces all meet each other within the
// crease angle; false when two of them do not, or a face has the point twice.
bool pointNormal(const Vec* faceNormals, const std::int32_t* face, int count, float threshold,
                 Vec& out) {
    Vec sum{0, 0, 0};
    for (int a = 0; a < count; ++a) {
        if (a > 0 && face[a] == face[a - 1]) {
            return false;
        }
        const Vec& na = faceNormals[face[a]];
        for (int b = a + 1; b < count; ++b) {
            if (!(dot(na, faceNormals[face[b]]) > threshold)) {
                return false;
            }
        }
        sum = Vec{sum.x + na.x, sum.y + na.y, sum.z + na.z};
    }
    out = unit(sum);
    return true;
}

}  // namespace

PointNormalsMade normalsPerPoint(const FaceSetGeometry& g, SbVec3f* out,
                                 const std::function<bool()>& pause) {
    PointNormalsMade result;
    if (g.points == nullptr || g.index == nullptr || g.numPoints <= 0 || g.numIndices <= 0) {
        return result;
    }
    Pacer pacer(pause);
    PointFaces pointFaces;
    if (!collectPointFaces(g, pacer, pointFaces)) {
        return result;
    }
    const float angle = std::clamp(g.creaseAngle, 0.0f, std::numbers::pi_v<float>);
    const auto threshold = static_cast<float>(std::cos(static_cast<double>(angle)));
    bool everyPointUsed = true;
    for (int v = 0; v < g.numPoints; ++v) {
        const std::int32_t from = pointFaces.first[static_cast<std::size_t>(v)];
        const std::int32_t to = pointFaces.first[static_cast<std::size_t>(v) + 1];
        Vec n{0, 0, 0};
        if (to == from) {
            everyPointUsed = false;
        } else if (!pointNormal(pointFaces.faceNormals.get(), pointFaces.faces.get() + from,
                                to - from, threshold, n)) {
            return result;
        }
        out[v].setValue(n.x, n.y, n.z);
        if (!pacer.step()) {
            return result;
        }
    }
    result.made = true;
    result.everyPointUsed = everyPointUsed;
    return result;
}

}  // namespace vrml
