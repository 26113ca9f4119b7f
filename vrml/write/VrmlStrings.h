#pragma once
// VRML string values: quoted with '"' and '\\' escaped, and back.
#include <string>
#include <string_view>

namespace vrml {

std::string quoteVrml(const std::string& text);
std::string unquoteVrml(std::string_view quoted);  // quoted: with its quotes

}  // namespace vrml
