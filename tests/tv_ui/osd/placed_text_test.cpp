// Thai and Vietnamese text from the generated placed fonts: marks land over their letter, tone
// marks above it, and every glyph sits on the line where its placement row puts it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "tv_ui/font_fixture.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"

using namespace osd_font;

namespace {
struct Box {
    int x0 = 720, y0 = 480, x1 = -1, y1 = -1;  // inclusive; x1 < 0 when empty
    bool empty() const { return x1 < 0; }
};

struct Placement {
    int width, height, kind, back, shift;
};

struct PlacedText : ::testing::Test {
    TestRoot root;
    void SetUp() override {
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt48tha.txt fnt48vie.txt"));
    }
    Placement placement(const char* file, uint32_t glyph) {
        const std::string c = root.read(std::string("/mnt/vod_tolm/font/") + file).substr(placed_offset(glyph), 5);
        return {(uint8_t)c[0], (uint8_t)c[1], (uint8_t)c[2], (uint8_t)c[3], (int8_t)c[4]};
    }
    // The pixels a string draws that another leaves alone (or all it draws, against nothing).
    static Box drawn(void (*show)(uint16_t, uint16_t, char, const char*), const char* text, const char* base = nullptr) {
        TvPixels with, without;
        {
            TvPixels tv;
            show(100, 100, 0, text);
            with.px = tv.px;
        }
        if (base != nullptr) {
            TvPixels tv;
            show(100, 100, 0, base);
            without.px = tv.px;
        }
        Box b;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 720; x++)
                if (with.at(x, y) != 0 && (base == nullptr || with.at(x, y) != without.at(x, y))) {
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
};

TEST_F(PlacedText, AThaiToneMarkStandsAboveItsConsonantWithoutAdvancing) {
    const Placement ko = placement("fnt48tha.txt", 0xA1), mai_ek = placement("fnt48tha.txt", 0xE8);
    ASSERT_EQ(mai_ek.kind, PLACED_MARK);
    ASSERT_EQ(mai_ek.width, 0);
    ASSERT_EQ(ko.kind, PLACED_SPACING);
    const Box letter = drawn(show_thai_str, "\x0E\x01");
    const Box mark = drawn(show_thai_str, "\x0E\x01\x0E\x48", "\x0E\x01");
    ASSERT_FALSE(letter.empty());
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(letter.y0, 100 + ko.shift);
    EXPECT_EQ(mark.y0, 100 + mai_ek.shift);
    EXPECT_LT(mark.y1, letter.y0);  // above the letter
    EXPECT_GE(mark.x0, letter.x0);  // over it, not beside it
    EXPECT_LE(mark.x1, letter.x1);
    // The ink box starts with the outline, whose outer column may stay empty.
    EXPECT_GE(mark.x0, 100 + ko.width - mai_ek.back);
    EXPECT_LE(mark.x0, 100 + ko.width - mai_ek.back + 2);
    // The next letter starts where it would without the mark.
    EXPECT_EQ(drawn(show_thai_str, "\x0E\x01\x0E\x48\x0E\x01", "\x0E\x01\x0E\x48").x0,
              drawn(show_thai_str, "\x0E\x01\x0E\x01", "\x0E\x01").x0);
}

TEST_F(PlacedText, AVietnameseToneMarkRaisesTheLetterOnTheSameBaseline) {
    const uint32_t e_circumflex_acute = vin2ser(0x1EBF);  // "ế"
    ASSERT_EQ(e_circumflex_acute, 299u);
    const Placement marked = placement("fnt48vie.txt", e_circumflex_acute), e = placement("fnt48vie.txt", 'e');
    const Box plain = drawn(show_vietnam_str, "e");
    const Box toned = drawn(show_vietnam_str, "\x1E\xBF");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(toned.empty());
    EXPECT_EQ(toned.y0, 100 + marked.shift);
    EXPECT_LT(toned.y0 + 8, plain.y0);             // the marks stand well above the letter
    EXPECT_NEAR(toned.y1, plain.y1, 1);            // both sit on the baseline
    EXPECT_EQ(plain.y1, 100 + e.shift + e.height - 1);
    // A Latin-1 letter and the escaped letters advance by their own widths.
    EXPECT_EQ(drawn(show_vietnam_str, "\x1E\xBFx", "\x1E\xBF").x0, drawn(show_vietnam_str, "\xEAx", "\xEA").x0 +
                                                                       marked.width - placement("fnt48vie.txt", 0xEA).width);
}

TEST_F(PlacedText, MissingFontDrawsNothing) {
    std::filesystem::remove(root.host("/mnt/vod_tolm/font/fnt48tha.txt"));
    EXPECT_TRUE(drawn(show_thai_str, "\x0E\x01").empty());
}
}  // namespace
