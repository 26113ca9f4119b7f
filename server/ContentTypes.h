#pragma once
// The media type of a served file, from its name.
#include <string>
#include <string_view>

namespace worlds {

inline constexpr const char* kVrmlType = "model/vrml";

std::string contentTypeFor(std::string_view fileName);

}  // namespace worlds
