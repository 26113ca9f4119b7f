// Mesa unloads its driver when the last GL context goes. LeakSanitizer then
// reports what the driver keeps until exit without naming its library, and
// the suppressions cannot match it. Keeping the driver loaded lets them.
#include <dlfcn.h>

namespace {

constexpr const char* kDrivers[] = {
    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
};

const bool g_driverKept = [] {
    for (const char* driver : kDrivers) {
        if (dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr) {
            return true;
        }
    }
    return false;
}();

}  // namespace
