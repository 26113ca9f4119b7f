#pragma once
// The browser's own widget, with each of its frames timed.
#include "FrameTimer.h"
#include "vrml/BrowserWidget.h"

namespace bench {

class TimedBrowserWidget : public vrml::BrowserWidget {
  public:
    using vrml::BrowserWidget::BrowserWidget;
    const FrameTimer& timer() const { return timer_; }

  protected:
    void paintGL() override;

  private:
    FrameTimer timer_;
};

}  // namespace bench
