#pragma once
// What the address bar publishes to the view: the last text seen in its
// edit field and the URL taken at the last close-up of its list.
#include <string>

extern std::string g_strAddressText;  // last non-empty text of the edit field
extern std::string g_strAddressUrl;   // last close-up's URL; the default world at start

constexpr char kDefaultWorldPath[] = "/plat/mp3.wrl";

// The local web server's base URL followed by "/plat/mp3.wrl".
std::string DefaultWorldUrl();

std::string GetAddressText();
void SetAddressUrl(std::string url);
