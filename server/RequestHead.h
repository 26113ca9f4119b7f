#pragma once
// Finds and parses one request head at the start of the bytes a client sent,
// within limits on the request line and on the whole head.
#include <cstddef>
#include <string>
#include <string_view>

namespace worlds {

struct HeadLimits {
    size_t maxRequestLine = 4096;  // the first line with its CRLF
    size_t maxHeadBytes = 16384;   // request line, headers and the blank line
};

enum class HeadStatus {
    NeedMore,     // no whole head yet, and no limit passed
    Complete,     // head parsed; consumed says how many bytes it took
    LineTooLong,  // 414
    HeadTooBig,   // 431
    Malformed,    // 400
};

struct RequestHead {
    std::string method;  // as sent
    bool knownMethod = false;
    std::string target;
    int version = 11;  // 10 for HTTP/1.0
    bool keepAlive = true;
    bool hasBody = false;
    std::string range;
};

struct HeadParse {
    HeadStatus status = HeadStatus::NeedMore;
    size_t consumed = 0;
    RequestHead head;
};

HeadParse parseRequestHead(std::string_view bytes, const HeadLimits& limits);

// The first line of the bytes without its line end, for the access log.
std::string_view firstLineOf(std::string_view bytes);

}  // namespace worlds
