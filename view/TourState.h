#pragma once
// The tour flags: what the next Play Tour sends, and the loop switch that
// the capture button's update renews the tour by.
#include <cstdint>

extern std::int16_t g_bPlayTour;  // 1 at start; flips after each Play Tour
extern std::int32_t g_bLoopTour;  // 0 at start; 1 while the tour loops
