#include "vrml/scene/Avatar.h"

#include <Inventor/nodes/SoTransform.h>

#include <utility>

#include "vrml/fetch/Url.h"

namespace vrml {
namespace {

constexpr float kAvatarDistance = 3.0f;  // metres in front of the camera

SbRotation yawOnly(const SbRotation& r) {
    SbVec3f dir;
    r.multVec(SbVec3f(0, 0, -1), dir);
    dir[1] = 0;
    if (dir.normalize() == 0.0f) {
        return SbRotation::identity();
    }
    return SbRotation(SbVec3f(0, 0, -1), dir);
}

WorldLoader::Events loaderEvents(const Avatar::Events& events) {
    WorldLoader::Events e;
    e.warning = events.warning;
    e.changed = events.changed;
    return e;
}

}  // namespace

Avatar::Avatar(const LoadLimits& limits, Events events)
    : events_(std::move(events)), loader_(limits, loaderEvents(events_)) {}

Avatar::~Avatar() {
    cancel();
}

void Avatar::cancel() {
    loader_.cancel();
    loader_.cancelResources();
}

void Avatar::load(const std::string& address) {
    url_ = address;
    cancel();
    if (address.empty()) {
        scene_ = SceneRef();
        events_.arrived(nullptr);
        return;
    }
    loader_.load(absoluteAddress(address), [this](LoadedDocument doc) {
        if (!doc.ok) {
            events_.warning(doc.error);
            return;
        }
        scene_ = doc.scene;
        loader_.loadResources(scene_.get(), doc.address);
        events_.arrived(scene_.get());
    });
}

void placeAvatar(SoTransform* place, const Pose& camera, float eye) {
    const SbRotation yaw = yawOnly(camera.orientation);
    SbVec3f ahead;
    yaw.multVec(SbVec3f(0, -eye, -kAvatarDistance), ahead);
    place->translation.setValue(camera.position + ahead);
    place->rotation.setValue(yaw);
}

}  // namespace vrml
