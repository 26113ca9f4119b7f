#include "vrml/script/FrameRateMeter.h"

namespace vrml {
namespace {
constexpr auto kWindow = std::chrono::seconds(1);
}

void FrameRateMeter::frameDrawn() {
    const Clock::time_point now = Clock::now();
    frames_.push_back(now);
    while (!frames_.empty() && now - frames_.front() > kWindow) {
        frames_.pop_front();
    }
}

float FrameRateMeter::perSecond() const {
    if (frames_.size() < 2) {
        return 0.0f;
    }
    const std::chrono::duration<float> span = frames_.back() - frames_.front();
    return span.count() > 0 ? static_cast<float>(frames_.size() - 1) / span.count() : 0.0f;
}

}  // namespace vrml
