#include <gtest/gtest.h>

#include "view/WebAddresses.h"

namespace {

TEST(PercentEncode, KeepsOnlyTheUnreservedBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garden", "garden"},
        {"A-Z_a.z~09", "A-Z_a.z~09"},
        {"two words", "two%20words"},
        {"r&b=1#top+more", "r%26b%3D1%23top%2Bmore"},
        {"100%/?", "100%25%2F%3F"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},
        {"line\nfeed\"'", "line%0Afeed%22%27"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(PercentEncode(text), encoded) << text;
    }
}

TEST(WebAddresses, AreTheirPathsOnTheGivenBase) {
    const std::string base = "http://127.0.0.1:17480";
    EXPECT_EQ(SearchUrl(base, "a & b"),
              base + "/search3d.cgi?action=vrml&stoplimit=40&q=a%20%26%20b");
    EXPECT_EQ(SearchUrl(base, ""), base + "/search3d.cgi?action=vrml&stoplimit=40&q=");
    EXPECT_EQ(HomeWorldUrl(base, 1700000000), base + "/vrml/wrl/index.wrl?t=1700000000");
    EXPECT_EQ(HomeWorldUrl(base, -5), base + "/vrml/wrl/index.wrl?t=-5");
    EXPECT_EQ(HudWorldUrl(base), base + "/hud.wrl");
}

}  // namespace
