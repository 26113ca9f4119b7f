#pragma once
// The engine misreads a VRML 1.0 string in which an escaped quote ends a
// line ("a \"b\"" then a line break inside the string): it takes the rest
// of the string for fields. A blank between them reads as meant.
#include <string>

namespace vrml {

// text is a whole VRML 1.0 file; what follows the header at bodyStart.
void mendVrml1Strings(std::string& text, std::size_t bodyStart);

}  // namespace vrml
