#pragma once
// The one byte range of a file that a Range header asks for. More than one
// range is answered with the whole file, so no request makes the answer
// larger than the file.
#include <cstdint>
#include <string_view>

namespace worlds {

struct ByteRange {
    enum Kind {
        Whole,          // no usable Range header, or several ranges
        Part,           // 206 with bytes first..first+length-1
        Unsatisfiable,  // 416
    } kind = Whole;
    uint64_t first = 0;
    uint64_t length = 0;
};

ByteRange byteRangeOf(std::string_view header, uint64_t size);

}  // namespace worlds
