#pragma once
// The first line of a VRML file: which version it declares, and the exact
// form of that header that the engine accepts.
#include <cstddef>
#include <string>
#include <string_view>

namespace vrml {

struct VrmlHeader {
    int version = 0;            // 1 or 2; 0 when the header is refused
    std::string error;          // why it is refused
    std::string canonical;      // the header line as the engine wants it
    std::size_t bodyStart = 0;  // offset in the input of the header line's end
};

VrmlHeader readVrmlHeader(std::string_view bytes);

}  // namespace vrml
