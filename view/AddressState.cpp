#include "view/AddressState.h"

#include "view/AppSettings.h"

std::string g_strAddressText;
std::string g_strAddressUrl = std::string(kDefaultWebBase) + kDefaultWorldPath;

std::string DefaultWorldUrl() {
    return LocalServerUrl() + kDefaultWorldPath;
}

std::string GetAddressText() {
    return g_strAddressText;
}

void SetAddressUrl(std::string url) {
    g_strAddressUrl = std::move(url);
}
