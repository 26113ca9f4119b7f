#pragma once
// Names of the viewpoints that Record View adds: "View_" and a counter
// that is incremented before each use, so the first name is "View_2".
#include <cstdint>
#include <string>

extern std::int32_t g_nViewCount;  // 1 at start
extern std::string g_strViewName;  // the last name made; "View_" at start

// Increments the counter and makes the next name.
const std::string& NextViewName();
