#pragma once
// Reads the title and info texts of a world's first WorldInfo node.
#include <string>
#include <string_view>
#include <vector>

namespace worlds {

struct WorldInfoText {
    std::string title;
    std::vector<std::string> info;
};

// Scans VRML97 text (comments and strings understood); empty fields when the
// text has no WorldInfo.
WorldInfoText readWorldInfo(std::string_view vrml);

}  // namespace worlds
