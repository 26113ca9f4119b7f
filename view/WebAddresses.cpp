#include "view/WebAddresses.h"

constexpr char kSearchPath[] = "/search3d.cgi?action=vrml&stoplimit=40&q=";
constexpr char kHomeWorldPath[] = "/vrml/wrl/index.wrl";
constexpr char kHomeTimeQuery[] = "?t=";
constexpr char kHudWorldPath[] = "/hud.wrl";
constexpr char kHexDigits[] = "0123456789ABCDEF";

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded += {'%', kHexDigits[c >> 4], kHexDigits[c & 0xF]};
        }
    }
    return encoded;
}

std::string SearchUrl(const std::string& base, const std::string& term) {
    return base + kSearchPath + PercentEncode(term);
}

std::string HomeWorldUrl(const std::string& base, std::int64_t seconds) {
    return base + kHomeWorldPath + kHomeTimeQuery + std::to_string(seconds);
}

std::string HudWorldUrl(const std::string& base) {
    return base + kHudWorldPath;
}
