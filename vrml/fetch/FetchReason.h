#pragma once
// The plain words in which a failed fetch is reported.
#include <cstdint>
#include <string>

namespace vrml {

// "Could not load ADDRESS: REASON".
std::string failureText(const std::string& address, const std::string& reason);

std::string tooLargeReason(std::int64_t maxBytes);  // "larger than 256 MB"
std::string noAnswerReason(int ms);                 // "no answer for 20 s"
std::string tookTooLongReason(int ms);              // "not finished after 120 s"
std::string httpStatusReason(int status);           // "not found (404)"

// "256 MB", "64 KB" or "1000 bytes".
std::string sizeText(std::int64_t bytes);
// "20 s", "1.5 s".
std::string secondsText(int ms);

}  // namespace vrml
