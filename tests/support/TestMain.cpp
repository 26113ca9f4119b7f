// Test entry point: every test program runs inside a QApplication, so that
// widgets, timers and the network work as in the program. It runs on the X
// display when DISPLAY is set and on Qt's offscreen platform otherwise, with
// a home of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "support/UserFolders.h"

// The sanitizers' settings, the same whether the program runs under make,
// ctest or alone, and handed on to the programs the tests start.
// intercept_tls_get_addr=0: this compiler's runtime takes some blocks of
// thread-local data of libraries loaded later (the OpenGL driver's) for
// blocks of an old C library layout, now and then, and reads a wrong range
// from them; the leak checker at exit then crashes. Those blocks belong to
// system libraries whose leaks are suppressed anyway.
#define QV_NO_TLS_INTERCEPT "intercept_tls_get_addr=0"
#define QV_ASAN_OPTIONS \
    "detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:" QV_NO_TLS_INTERCEPT
#define QV_LSAN_OPTIONS "suppressions=" QV_SOURCE_DIR "/tools/lsan.supp:print_suppressions=0"
#define QV_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1"

extern "C" const char* __asan_default_options() {
    return QV_ASAN_OPTIONS;
}
extern "C" const char* __lsan_default_options() {
    return QV_LSAN_OPTIONS;
}
extern "C" const char* __ubsan_default_options() {
    return QV_UBSAN_OPTIONS;
}

namespace {

void handSanitizerOptionsOn() {
    // Options given in the environment override only the flags they name.
    const char* given = std::getenv("ASAN_OPTIONS");
    if (given != nullptr && std::strstr(given, "intercept_tls_get_addr") == nullptr) {
        setenv("ASAN_OPTIONS", (std::string(given) + ":" QV_NO_TLS_INTERCEPT).c_str(), 1);
    }
    setenv("ASAN_OPTIONS", QV_ASAN_OPTIONS, 0);
    setenv("LSAN_OPTIONS", QV_LSAN_OPTIONS, 0);
    setenv("UBSAN_OPTIONS", QV_UBSAN_OPTIONS, 0);
}

// The OpenGL driver is unloaded at exit, which leaves the leak checker unable
// to name the frames of what it keeps until then; keep it loaded.
void keepOpenGLDriverLoaded() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
        dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
}

// A filter that names no test of this program (a test list older than the
// program or its data) must fail, not pass over nothing.
bool ranNothingAsked() {
    const std::string filter = GTEST_FLAG_GET(filter);
    return !GTEST_FLAG_GET(list_tests) && filter != "*" &&
           ::testing::UnitTest::GetInstance()->test_to_run_count() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    qvtest::IsolateHome();
    handSanitizerOptionsOn();
    // Each test has a fresh home, so the driver's shader cache on disk would
    // only ever be written: time and a thread of its own at exit, for nothing.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A peer that hangs up (the display, a test server) must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    keepOpenGLDriverLoaded();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    if (ranNothingAsked()) {
        std::cerr << "No test of " << argv[0]
                  << " matches --gtest_filter=" << GTEST_FLAG_GET(filter)
                  << ": list the tests again (rebuild).\n";
        return 1;
    }
    return status;
}
