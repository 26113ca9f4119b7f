#pragma once
// The VRML97 world that answers a search.
#include <string>
#include <string_view>
#include <vector>

#include "server/WorldIndex.h"

namespace worlds {

// A grid of Anchors, one per found world, each with a marker and a label,
// and a Viewpoint that sees the whole grid. The Anchors lead to the worlds'
// paths on the server that answers, whatever name the client gave it.
std::string searchResultsWorld(std::string_view term, const std::vector<const WorldEntry*>& found);

// The world shown when nothing matched.
std::string noMatchWorld(std::string_view term);

}  // namespace worlds
