#pragma once
// Writes a file whole or not at all: into a temporary file beside it, then
// renamed over it. On failure an existing file is left as it was.
#include <string>

namespace vrml {

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace vrml
