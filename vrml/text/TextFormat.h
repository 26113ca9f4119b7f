#pragma once
// Messages built from patterns: each %s takes the next argument.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vrml {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

// s as a VRML string: in double quotes, with '"' and '\\' escaped.
std::string quotedString(std::string_view s);

}  // namespace vrml
