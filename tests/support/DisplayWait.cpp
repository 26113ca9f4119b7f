#include "support/DisplayWait.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qvtest {

void waitForDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (std::getenv("DISPLAY") == nullptr ||
        (platform != nullptr && std::strcmp(platform, "xcb") != 0)) {
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return;
        }
        usleep(100 * 1000);
    }
}

}  // namespace qvtest
