#include "ProcessMemory.h"

#include <fstream>
#include <string>

namespace bench {
namespace {

std::int64_t statusFieldKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = field + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoll(line.substr(prefix.size()));
        }
    }
    return -1;
}

}  // namespace

std::int64_t peakResidentKb() {
    return statusFieldKb("VmHWM");
}

std::int64_t currentResidentKb() {
    return statusFieldKb("VmRSS");
}

}  // namespace bench
