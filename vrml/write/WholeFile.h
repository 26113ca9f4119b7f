#pragma once
// Writes a file whole or not at all: into a temporary file beside it, then
// renamed over it. On failure an existing file is left as it was. A file
// that is not writable (its mode grants nobody writing, even when the
// process could override it) is never replaced; a replaced file keeps its
// mode, and a link stays a link to the file written.
#include <string>

namespace vrml {

// False, with a reason in *error and the errno value of the failure in
// *errorNumber (each when not null), when nothing was written.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* error,
                    int* errorNumber = nullptr);

}  // namespace vrml
