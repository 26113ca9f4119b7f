#include "vrml/render/SkyBands.h"

#include <algorithm>
#include <cmath>

namespace vrml {
namespace {

constexpr float kPi = 3.14159265f;

// The angles that go with the colours: non-decreasing, within [0, limit],
// one fewer than the colours.
std::vector<float> usableAngles(std::size_t colours, const std::vector<float>& angles,
                                float limit) {
    std::vector<float> out;
    float last = 0.0f;
    for (float a : angles) {
        if (out.size() + 1 >= colours) {
            break;
        }
        last = std::clamp(std::max(a, last), 0.0f, limit);
        out.push_back(last);
    }
    return out;
}

SbColor colourAt(const std::vector<SbColor>& colours, const std::vector<float>& angles,
                 float angle) {
    float from = 0.0f;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (angle <= angles[i]) {
            const float span = angles[i] - from;
            const float t = span > 0.0f ? (angle - from) / span : 1.0f;
            return colours[i] + (colours[i + 1] - colours[i]) * t;
        }
        from = angles[i];
    }
    return colours[angles.size()];
}

std::vector<SkyRing> rings(const std::vector<SbColor>& colours, const std::vector<float>& angles,
                           float limit, float maxStep) {
    std::vector<float> at = angles;
    const int steps = std::max(1, static_cast<int>(std::ceil(limit / maxStep)));
    for (int i = 0; i <= steps; ++i) {
        at.push_back(limit * static_cast<float>(i) / static_cast<float>(steps));
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<SkyRing> out;
    for (float a : at) {
        if (a <= limit) {
            out.push_back({a, colourAt(colours, angles, a)});
        }
    }
    return out;
}

}  // namespace

std::vector<SkyRing> skyRings(const std::vector<SbColor>& colours, const std::vector<float>& angles,
                              float limit, float maxStep) {
    if (colours.empty()) {
        return {};
    }
    return rings(colours, usableAngles(colours.size(), angles, kPi), limit, maxStep);
}

std::vector<SkyRing> groundRings(const std::vector<SbColor>& colours,
                                 const std::vector<float>& angles, float maxStep) {
    const std::vector<float> usable = usableAngles(colours.size(), angles, kPi / 2);
    if (usable.empty()) {
        return {};
    }
    return rings(colours, usable, usable.back(), maxStep);
}

}  // namespace vrml
