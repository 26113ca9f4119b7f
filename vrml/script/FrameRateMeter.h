#pragma once
// Frames drawn a second, over the last second or so.
#include <chrono>
#include <deque>

namespace vrml {

class FrameRateMeter {
  public:
    void frameDrawn();
    float perSecond() const;

  private:
    using Clock = std::chrono::steady_clock;
    std::deque<Clock::time_point> frames_;
};

}  // namespace vrml
