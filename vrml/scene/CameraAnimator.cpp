#include "vrml/scene/CameraAnimator.h"

#include <algorithm>

namespace vrml {

Pose interpolate(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.position = a.position + (b.position - a.position) * t;
    p.orientation = SbRotation::slerp(a.orientation, b.orientation, t);
    return p;
}

CameraAnimator::CameraAnimator(QObject* parent) : QObject(parent) {
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void CameraAnimator::start(const Pose& from, const Pose& to, int durationMs, Step step, Done done) {
    from_ = from;
    to_ = to;
    durationMs_ = std::max(durationMs, 0);
    step_ = std::move(step);
    done_ = std::move(done);
    clock_.start();
    if (durationMs_ == 0) {
        timer_.stop();
        tick();
        return;
    }
    timer_.start();
}

void CameraAnimator::stop() {
    timer_.stop();
    done_ = {};
}

void CameraAnimator::tick() {
    const float t = durationMs_ == 0
                        ? 1.0f
                        : std::min(1.0f, static_cast<float>(clock_.elapsed()) / durationMs_);
    const float eased = t * t * (3.0f - 2.0f * t);
    if (step_) {
        step_(t >= 1.0f ? to_ : interpolate(from_, to_, eased));
    }
    if (t >= 1.0f) {
        timer_.stop();
        Done done = std::move(done_);
        done_ = {};
        if (done) {
            done();
        }
    }
}

}  // namespace vrml
