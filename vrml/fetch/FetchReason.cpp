#include "vrml/fetch/FetchReason.h"

#include <QString>
#include <array>
#include <utility>

namespace vrml {
namespace {

constexpr char kCouldNotLoad[] = "Could not load ";
constexpr char kLargerThan[] = "larger than ";
constexpr char kNoAnswer[] = "no answer for ";
constexpr char kNotFinished[] = "not finished after ";
constexpr char kOtherStatus[] = "the server answered with an error";

constexpr std::array<std::pair<int, const char*>, 12> kStatusWords{{
    {400, "bad request"},
    {401, "login required"},
    {403, "forbidden"},
    {404, "not found"},
    {405, "method not allowed"},
    {408, "request timed out"},
    {410, "gone"},
    {429, "too many requests"},
    {500, "server error"},
    {502, "bad gateway"},
    {503, "service unavailable"},
    {504, "gateway timed out"},
}};

}  // namespace

std::string failureText(const std::string& address, const std::string& reason) {
    return kCouldNotLoad + address + ": " + reason;
}

std::string tooLargeReason(std::int64_t maxBytes) {
    return kLargerThan + sizeText(maxBytes);
}

std::string noAnswerReason(int ms) {
    return kNoAnswer + secondsText(ms);
}

std::string tookTooLongReason(int ms) {
    return kNotFinished + secondsText(ms);
}

std::string httpStatusReason(int status) {
    std::string words = kOtherStatus;
    for (const auto& [code, text] : kStatusWords) {
        if (code == status) {
            words = text;
        }
    }
    return words + " (" + std::to_string(status) + ")";
}

std::string sizeText(std::int64_t bytes) {
    constexpr std::int64_t kKB = 1024;
    constexpr std::int64_t kMB = 1024 * kKB;
    if (bytes >= kMB && bytes % kMB == 0) {
        return std::to_string(bytes / kMB) + " MB";
    }
    if (bytes >= kKB && bytes % kKB == 0) {
        return std::to_string(bytes / kKB) + " KB";
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string secondsText(int ms) {
    return QString::number(ms / 1000.0, 'g', 4).toStdString() + " s";
}

}  // namespace vrml
