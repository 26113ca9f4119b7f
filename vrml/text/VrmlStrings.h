#pragma once
// VRML string values: quoted with '"' and '\\' escaped, and back.
#include <string>
#include <string_view>

namespace vrml {

std::string quoteVrml(std::string_view text);
std::string unquoteVrml(std::string_view quoted);  // quoted: with its quotes

}  // namespace vrml
