#include "TimedBrowserWidget.h"

namespace bench {

TimedBrowserWidget::TimedBrowserWidget(vrml::Browser& browser, QWidget* parent)
    : vrml::BrowserWidget(browser, parent) {
    // Direct connections: both run inside the frame, with its context current.
    connect(this, &vrml::BrowserWidget::aboutToDrawFrame, this, [this] { timer_.begin(); });
    connect(this, &vrml::BrowserWidget::frameDrawn, this, [this] { timer_.end(); });
}

}  // namespace bench
