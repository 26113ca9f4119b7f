#pragma once
// The browser's own widget, with each of its frames timed.
#include "FrameTimer.h"
#include "vrml/BrowserWidget.h"

namespace bench {

class TimedBrowserWidget : public vrml::BrowserWidget {
  public:
    explicit TimedBrowserWidget(vrml::Browser& browser, QWidget* parent = nullptr);
    const FrameTimer& timer() const { return timer_; }

  private:
    FrameTimer timer_;
};

}  // namespace bench
