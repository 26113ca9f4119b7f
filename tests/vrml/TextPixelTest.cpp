// Text is UTF-8 and every glyph some installed font has is drawn: accented
// Latin letters, Japanese and Chinese.
#include <gtest/gtest.h>

#include "PixelFixture.h"

namespace {

class TextPixelTest : public qvtest::PixelFixture {
  protected:
    int litPixels(const std::string& text, const std::string& justify = "\"MIDDLE\" \"MIDDLE\"") {
        EXPECT_TRUE(load(world("text.wrl", R"(
Background { skyColor 0 0 0 }
Viewpoint { position 0 0 4 }
Shape { appearance Appearance { material Material { emissiveColor 1 1 1 } }
  geometry Text { string ")" + text + R"(" fontStyle FontStyle { size 1.5 justify [)" +
                                               justify + R"(] } } }
)")));
        return countWhere(draw(), [](QRgb c) { return qGray(c) > 128; });
    }
};

TEST_F(TextPixelTest, EveryGlyphOfTheStringIsDrawn) {
    for (const char* glyph :
         {"\xC3\xA9", "\xC3\xBC", "\xE6\x97\xA5", "\xE4\xB8\xAD"}) {  // é ü 日 中
        EXPECT_GT(litPixels(glyph), 150) << glyph;
    }
    // An accented word is more than the same word without its accents.
    EXPECT_GT(litPixels("caf\xC3\xA9 \xC3\xBC"
                        "ber"),
              litPixels("caf  ber") + 100);
}

TEST_F(TextPixelTest, JustificationPlacesTheText) {
    // A square block: centred both ways it covers the middle; begun at the
    // origin (its top there) it hangs to the lower right of it.
    const char* block = "\xE2\x96\xA0";
    ASSERT_GT(litPixels(block), 150);
    EXPECT_GT(qGray(centre()), 128);
    litPixels(block, "\"BEGIN\" \"BEGIN\"");
    const QImage img = draw();
    const auto lit = [](QRgb c) { return qGray(c) > 128; };
    EXPECT_EQ(countWhere(img.copy(0, 0, kSize / 2 - 2, kSize), lit), 0);
    EXPECT_EQ(countWhere(img.copy(0, 0, kSize, kSize / 2 - 2), lit), 0);
    EXPECT_GT(countWhere(img.copy(kSize / 2, kSize / 2, kSize / 2, kSize / 2), lit), 150);
}

}  // namespace
