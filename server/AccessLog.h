#pragma once
// One line per request, in the common log format with the time taken.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace worlds {

using LogSink = std::function<void(const std::string& line)>;

struct LogRecord {
    std::string_view remoteIp;
    std::string_view requestLine;  // "GET /x HTTP/1.1"; shown with unsafe bytes escaped
    int status = 0;
    size_t bytes = 0;
    std::chrono::system_clock::time_point when;
};

std::string formatLogLine(const LogRecord& record);

// Writes a line to standard error in one call, so lines never interleave.
void writeToStandardError(const std::string& line);

}  // namespace worlds
