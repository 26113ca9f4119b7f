#include "TimedBrowserWidget.h"

namespace bench {

void TimedBrowserWidget::paintGL() {
    timer_.begin();
    vrml::BrowserWidget::paintGL();
    timer_.end();
}

}  // namespace bench
