#pragma once
// Times the drawing of frames inside paintGL: the GPU is drained before the
// clock starts and again before it stops, so each figure is one whole frame.
#include <QElapsedTimer>
#include <vector>

namespace bench {

class FrameTimer {
  public:
    void begin();  // at the start of paintGL, with the context current
    void end();    // at the end of paintGL
    int count() const { return static_cast<int>(millis_.size()); }
    const std::vector<double>& millis() const { return millis_; }

  private:
    QElapsedTimer clock_;
    std::vector<double> millis_;
};

double median(std::vector<double> values);

}  // namespace bench
