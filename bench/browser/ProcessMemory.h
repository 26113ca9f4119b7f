#pragma once
// This process's memory as the kernel counts it, in kilobytes.
#include <cstdint>

namespace bench {

std::int64_t peakResidentKb();     // highest resident size so far (VmHWM)
std::int64_t currentResidentKb();  // resident size now (VmRSS)

}  // namespace bench
