#pragma once
// The colour bands of a Background as rings on the unit sphere: the sky from
// the zenith down (its last colour to the nadir), the ground from the nadir
// up to its last angle.
#include <Inventor/SbColor.h>

#include <vector>

namespace vrml {

struct SkyRing {
    float angle = 0;  // from the zenith (sky) or the nadir (ground), radians
    SbColor colour;
};

// angles[i] is where colours[i + 1] stands; colours[0] stands at angle 0.
// Rings at every given angle and at most maxStep apart, up to limit.
std::vector<SkyRing> skyRings(const std::vector<SbColor>& colours, const std::vector<float>& angles,
                              float limit, float maxStep);

// The ground ends at its last angle: rings up to there, none without angles.
std::vector<SkyRing> groundRings(const std::vector<SbColor>& colours,
                                 const std::vector<float>& angles, float maxStep);

}  // namespace vrml
