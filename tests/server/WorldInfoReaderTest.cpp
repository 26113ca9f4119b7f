// Reading a world's WorldInfo for the search.
#include <gtest/gtest.h>

#include "server/WorldInfoReader.h"

namespace {

TEST(WorldInfoReader, TitleAndInfoInTheirForms) {
    const auto a = worlds::readWorldInfo(
        "#VRML V2.0 utf8\n# WorldInfo { title \"commented out\" }\n"
        "DEF Info WorldInfo { info [ \"one\", \"two \\\"quoted\\\"\" ] title \"The \\\\ Title\" }\n"
        "WorldInfo { title \"second\" }\n");
    EXPECT_EQ(a.title, "The \\ Title");
    EXPECT_EQ(a.info, (std::vector<std::string>{"one", "two \"quoted\""}));
    const auto b = worlds::readWorldInfo("WorldInfo{title\"Tight\"info\"single\"}");
    EXPECT_EQ(b.title, "Tight");
    EXPECT_EQ(b.info, std::vector<std::string>{"single"});
}

TEST(WorldInfoReader, NoneOrBrokenGivesEmptyTexts) {
    for (const char* text : {"", "#VRML V2.0 utf8\nShape {}", "WorldInfo", "WorldInfo { title",
                             "Shape { geometry Text { string \"WorldInfo {\" } }"}) {
        const auto info = worlds::readWorldInfo(text);
        EXPECT_TRUE(info.title.empty()) << text;
    }
}

}  // namespace
