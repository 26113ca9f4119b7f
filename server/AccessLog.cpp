#include "server/AccessLog.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace worlds {
namespace {

// Client bytes go into the log escaped, so no request can forge a line.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string clfTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "[%d/%b/%Y:%H:%M:%S +0000]", &tm);
    return buf;
}

}  // namespace

std::string formatLogLine(const LogRecord& r) {
    const std::string ip = r.remoteIp.empty() ? std::string("-") : escaped(r.remoteIp);
    return ip + " - - " + clfTime(r.when) + " \"" + escaped(r.requestLine) + "\" " +
           std::to_string(r.status) + " " + std::to_string(r.bytes) + "\n";
}

void writeToStandardError(const std::string& line) {
    const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    (void)n;
}

}  // namespace worlds
