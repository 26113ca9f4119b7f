#pragma once
// Moves the camera smoothly from one pose to another.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "vrml/scene/Camera.h"

namespace vrml {

class CameraAnimator : public QObject {
  public:
    using Step = std::function<void(const Pose&)>;
    using Done = std::function<void()>;

    explicit CameraAnimator(QObject* parent = nullptr);

    // Calls step with each pose on the way and with `to` at the end, then done.
    void start(const Pose& from, const Pose& to, int durationMs, Step step, Done done = {});
    void stop();  // stays where it is; done is not called
    bool running() const { return timer_.isActive(); }

  private:
    void tick();

    QTimer timer_;
    QElapsedTimer clock_;
    Pose from_, to_;
    int durationMs_ = 0;
    Step step_;
    Done done_;
};

Pose interpolate(const Pose& a, const Pose& b, float t);

}  // namespace vrml
