// Test entry point: every test program runs inside a QApplication, so that
// widgets, timers and the network work as in the program.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "support/DisplayWait.h"

#include <QApplication>
#include <csignal>
#include <cstdlib>

// The OpenGL driver is unloaded at exit, which leaves the leak checker unable
// to name the frames of what it keeps until then; keep it loaded.
static void keepOpenGLDriverLoaded() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
        dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
}

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A peer that hangs up (the display, a test server) must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    qvtest::waitForDisplay();
    keepOpenGLDriverLoaded();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
