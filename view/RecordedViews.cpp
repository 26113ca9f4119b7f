#include "view/RecordedViews.h"

constexpr char kViewNamePrefix[] = "View_";

std::int32_t g_nViewCount = 1;
std::string g_strViewName = kViewNamePrefix;

const std::string& NextViewName() {
    ++g_nViewCount;
    g_strViewName = kViewNamePrefix + std::to_string(g_nViewCount);
    return g_strViewName;
}
