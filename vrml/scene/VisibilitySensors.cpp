#include "vrml/scene/VisibilitySensors.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SoPath.h>

#include <unordered_map>

#include "vrml/load/Replacements.h"
#include "vrml/load/SceneSearch.h"
#include "vrml/scene/PathMatrix.h"

namespace vrml {
namespace {

// Places looked at in all: a world that multiplies a sensor through nested
// USEs cannot make the look at each frame endless.
constexpr std::size_t kMostPlaces = 10000;

// The sensor's box in its own coordinates; empty when it has no size.
SbBox3f boxOf(const SoVRMLVisibilitySensor* sensor) {
    const SbVec3f size = sensor->size.getValue();
    if (size[0] < 0 || size[1] < 0 || size[2] < 0 || size == SbVec3f(0, 0, 0)) {
        return {};
    }
    const SbVec3f c = sensor->center.getValue();
    return SbBox3f(c - size * 0.5f, c + size * 0.5f);
}

void send(SoVRMLVisibilitySensor* sensor, bool seen, SbTime now) {
    if ((sensor->isActive.getValue() != FALSE) == seen) {
        return;
    }
    sensor->isActive.setValue(seen ? TRUE : FALSE);
    (seen ? sensor->enterTime : sensor->exitTime).setValue(now);
}

}  // namespace

VisibilitySensors::~VisibilitySensors() {
    clear();
}

void VisibilitySensors::clear() {
    for (const Sensor& s : sensors_) {
        for (SoPath* p : s.places) {
            p->unref();
        }
        s.node->unref();
    }
    sensors_.clear();
}

void VisibilitySensors::find(SoNode* root, SoNode* skip, SbTime now) {
    std::vector<Sensor> before;
    before.swap(sensors_);
    std::unordered_map<SoNode*, std::size_t> index;
    SceneSearch search({SoVRMLVisibilitySensor::getClassTypeId()}, true);
    search.findEveryPlace(kMostPlaces);
    search.run(root, [&](std::size_t, SoNode* node, const ScenePlace& place) {
        SoPath* path = place.heldPathAvoiding(skip);
        if (path == nullptr) {
            return;
        }
        auto [at, added] = index.emplace(node, sensors_.size());
        if (added) {
            node->ref();
            sensors_.push_back({static_cast<SoVRMLVisibilitySensor*>(node), {}});
        }
        sensors_[at->second].places.push_back(path);
    });
    for (const Sensor& s : before) {
        if (index.count(s.node) == 0) {
            send(s.node, false, now);
        }
    }
    before.swap(sensors_);
    clear();
    sensors_.swap(before);
}

bool VisibilitySensors::look(const ViewFrustum& view, SbTime now) {
    // First what each sees, then what it sends: a route from one sensor may
    // change what the others stand under, or add and remove sensors.
    PathMatrix matrix;
    std::vector<std::pair<SoVRMLVisibilitySensor*, bool>> seen;
    seen.reserve(sensors_.size());
    for (const Sensor& s : sensors_) {
        const SbBox3f box = boxOf(s.node);
        bool inView = false;
        if (s.node->enabled.getValue() && !box.isEmpty()) {
            for (SoPath* p : s.places) {
                if (view.touches(box, matrix.toHead(p))) {
                    inView = true;
                    break;
                }
            }
        }
        if (inView != (s.node->isActive.getValue() != FALSE)) {
            s.node->ref();
            seen.emplace_back(s.node, inView);
        }
    }
    for (const auto& [node, inView] : seen) {
        send(node, inView, now);
        node->unref();
    }
    return !seen.empty();
}

QV_REPLACEMENT_SOURCE(FrustumVisibilitySensor, SoVRMLVisibilitySensor, "VRMLVisibilitySensor")

void FrustumVisibilitySensor::GLRender(SoGLRenderAction*) {}

void installVisibilitySensors() {
    installReplacement<FrustumVisibilitySensor, SoVRMLVisibilitySensor>();
}

}  // namespace vrml
