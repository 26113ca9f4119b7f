#pragma once
// Messages built from patterns: each %s takes the next argument.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vrml {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace vrml
