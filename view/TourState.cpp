#include "view/TourState.h"

std::int16_t g_bPlayTour = 1;
std::int32_t g_bLoopTour = 0;
