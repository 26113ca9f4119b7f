#include "vrml/scene/Collider.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/VRMLnodes/SoVRMLCollision.h>
#include <Inventor/nodes/SoGroup.h>

#include <algorithm>
#include <cmath>

#include "vrml/scene/CollisionPick.h"

namespace vrml {
namespace {

constexpr float kSkin = 0.01f;     // metres kept free between the body and a wall
constexpr float kGrazing = 0.05f;  // the cosine below which a wall counts as grazed

SbVec3f horizontal(SbVec3f v) {
    v[1] = 0;
    return v;
}

}  // namespace

Collider::Collider(SoNode* added, SoNode* world) : scene_(new SoGroup) {
    CollisionPick::initClass();
    scene_->ref();
    scene_->addChild(added);
    scene_->addChild(world);
}

Collider::~Collider() {
    scene_->unref();
}

void Collider::sceneChanged() {
    collisions_.find(scene_);
    grids_.prune();
}

std::optional<Collider::Hit> Collider::cast(const SbVec3f& start, const SbVec3f& dir, float far,
                                            bool touching) {
    CollisionPick pick(grids_);
    pick.setSegment(start, dir, far);
    pick.setPickAll(FALSE);
    pick.apply(scene_);
    std::optional<Hit> out;
    const SoPickedPoint* hit = pick.getPickedPoint();
    if (hit != nullptr) {
        out = Hit{(hit->getPoint() - start).length(), hit->getNormal()};
        if (touching) {
            collisions_.touched(hit->getPath());
        }
    }
    const CollisionNodes::Hit proxy = collisions_.nearest(start, dir, far, grids_);
    if (proxy.distance >= 0 && (!out || proxy.distance < out->distance)) {
        out = Hit{proxy.distance, proxy.normal};
        if (touching) {
            proxy.collision->collideTime.setValue(SbTime::getTimeOfDay());
        }
    }
    if (out && out->normal.dot(dir) > 0) {
        out->normal.negate();  // the side the viewer comes from
    }
    return out;
}

std::optional<Collider::Hit> Collider::bodyHit(const SbVec3f& eye, const SbVec3f& dir, float far,
                                               NavMode mode, const AvatarSize& size) {
    std::optional<Hit> nearest = cast(eye, dir, far, true);
    if (mode != NavMode::Walk) {
        return nearest;
    }
    // Walls lower than the eye but higher than a step: at the knee.
    const float knee = std::max(size.eye - size.step - kSkin, 0.0f);
    if (knee > 0.0f) {
        const std::optional<Hit> low = cast(eye - SbVec3f(0, knee, 0), dir, far, true);
        if (low && (!nearest || low->distance < nearest->distance)) {
            nearest = low;
        }
    }
    return nearest;
}

// How far of move the body goes before it touches something, then along
// the wall it touched with what is left.
SbVec3f Collider::blocked(const SbVec3f& from, const SbVec3f& move, NavMode mode,
                          const AvatarSize& size) {
    SbVec3f dir = move;
    const float length = dir.normalize();
    if (length <= 0.0f) {
        return SbVec3f(0, 0, 0);
    }
    const std::optional<Hit> hit = bodyHit(from, dir, length + size.radius, mode, size);
    if (!hit) {
        return move;
    }
    SbVec3f wall = hit->normal;
    if (mode == NavMode::Walk) {
        wall = horizontal(wall);
    }
    const bool flat = wall.normalize() <= 0.0f;
    // The body stays its radius from the wall's plane, however slanted the
    // way towards it: along the ray, that is radius / cos of the angle.
    const float facing = flat ? 1.0f : std::max(-dir.dot(wall), kGrazing);
    const float free = std::max(hit->distance - (size.radius + kSkin) / facing, 0.0f);
    const SbVec3f done = dir * std::min(free, length);
    if (flat) {
        return done;
    }
    const SbVec3f rest = move - done;
    const SbVec3f slide = rest - wall * rest.dot(wall);
    SbVec3f slideDir = slide;
    const float slideLength = slideDir.normalize();
    if (slideLength <= 1e-6f) {
        return done;
    }
    if (bodyHit(from + done, slideDir, slideLength + size.radius, mode, size)) {
        return done;  // a corner: no sliding
    }
    return done + slide;
}

std::optional<float> Collider::groundBelow(const SbVec3f& eye, float far) {
    const std::optional<Hit> hit = cast(eye, SbVec3f(0, -1, 0), far, false);
    if (!hit) {
        return std::nullopt;
    }
    return eye[1] - hit->distance;
}

Pose Collider::step(const Pose& from, const Pose& to, NavMode mode, const AvatarSize& size,
                    float reach) {
    if (mode != NavMode::Walk && mode != NavMode::Fly) {
        return to;
    }
    Pose out = to;
    SbVec3f move = to.position - from.position;
    if (mode == NavMode::Walk) {
        move = horizontal(move);
    }
    out.position = from.position + blocked(from.position, move, mode, size);
    if (mode == NavMode::Walk) {
        out.position[1] = from.position[1];
        // The ground is looked for from a step above the feet; with none
        // within reach below, the viewer stays at its height.
        const SbVec3f probe = out.position + SbVec3f(0, size.step - size.eye, 0);
        const std::optional<float> ground = groundBelow(probe, size.step + reach);
        if (ground) {
            out.position[1] = *ground + size.eye;
        }
    }
    return out;
}

}  // namespace vrml
