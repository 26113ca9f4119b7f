#pragma once
// The web addresses the navigation commands build on the configured bases.
#include <cstdint>
#include <string>

// Every byte of text outside A-Z a-z 0-9 - . _ ~ as %XX (blanks as %20).
std::string PercentEncode(const std::string& text);

// base + "/search3d.cgi?action=vrml&stoplimit=40&q=" + the encoded term.
std::string SearchUrl(const std::string& base, const std::string& term);
// base + "/vrml/wrl/index.wrl?t=" + seconds since 1970 in decimal.
std::string HomeWorldUrl(const std::string& base, std::int64_t seconds);
// base + "/hud.wrl".
std::string HudWorldUrl(const std::string& base);
