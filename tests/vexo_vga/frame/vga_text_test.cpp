// The touch screen's text renderers: pixel rules, width limits, the traditional-glyph rule,
// drawing from two threads at once, and Latin letters of Korean text with the generated fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "core/setup.h"
#include "support/test_root.h"
#include "text_fixture.h"
#include "vexo_vga/frame/vga_text.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, BLUE = 0xFF0000FF, SENTINEL = 0x12345678;

// GBK B0A1 has no traditional form; B0A2 has (A440). Every font holds distinct levels.
class VgaText : public ::testing::Test {
protected:
    TestRoot root;
    std::vector<uint32_t> px = std::vector<uint32_t>(1500 * 32, SENTINEL);

    void SetUp() override {
        using namespace touch_fonts;
        const Cells gbk = {{'A', 0x7F}, {'B', 0xFF}, {'a', 0x7F}, {0xB0A1, 0x40}, {0xB0A2, 0x41}};
        fixed(root, "fnt32chs.txt", 32, osd_font::GBK_LAYOUT, gbk);
        fixed(root, "fnt24chs.txt", 24, osd_font::GBK_LAYOUT, gbk);
        fixed(root, "fnt32kor.txt", 32, osd_font::KOREAN_LAYOUT, {{'A', 0x7F}, {0xB0A1, 0x50}});
        big5(root, "fnt32cht.txt", 32, {{0xA440, 0x60}});
        big5(root, "fnt24cht.txt", 24, {{0xA440, 0x60}});
        index(root, {{0xB0A2, 0xA440}});
        load();
        g_SetupData.Language = '0';
    }
    void TearDown() override {
        touch_fonts::unload();
        g_SetupData.Language = 0;
    }
    uint32_t at(int x, int y, int pitch) const { return px[(size_t)y * pitch + x]; }
};
}  // namespace

TEST_F(VgaText, PixelRulesOfBodyAndOutline) {
    show_str32v_string(WHITE, BLACK, "A", px.data(), nullptr, 16);
    EXPECT_EQ(at(0, 0, 16), 0xFFFDFDFDu);  // 127/128 of white
    std::fill(px.begin(), px.end(), 0);
    show_str32v_string(WHITE, BLUE, "B", px.data(), nullptr, 16);
    EXPECT_EQ(at(5, 5, 16), 0xFE0000FFu);  // over an empty pixel: alpha 2 x 127
    // Over a drawn pixel the outline is blended with the background, and comes out opaque.
    std::vector<uint32_t> bg(16 * 32, 0xFFFF0000);
    show_str32v_string(WHITE, BLUE, "B", px.data(), bg.data(), 16);
    EXPECT_EQ(at(5, 5, 16), vga_font::Get_Edge_Color(0xFFFF0000, BLUE, 127, 0, 0, 0xFF));
    EXPECT_EQ(at(5, 5, 16), 0xFF0000FDu);
    // The strip's renderer draws no outline; the 24-pixel one turns white text light grey.
    show_str32v_msg(WHITE, BLUE, "B", px.data(), 16);
    EXPECT_EQ(at(5, 5, 16), 0u);
    show_str24v_string(WHITE, BLACK, "A", px.data(), nullptr, 12);
    EXPECT_EQ(at(0, 0, 12), 0xFFDEDEDEu);
}

TEST_F(VgaText, WidthLimitsAndLoneLeadByte) {
    show_str32v_string(WHITE, BLACK, "AAAAAAAAAAAAAAAAAAAAA", px.data(), nullptr, 324);  // 21 bytes
    EXPECT_EQ(at(0, 0, 324), SENTINEL);
    show_str32v_string(WHITE, BLACK, "", px.data(), nullptr, 324);
    EXPECT_EQ(at(0, 0, 324), SENTINEL);
    show_str32v_string(WHITE, BLACK, "A\xB0", px.data(), nullptr, 32);
    EXPECT_EQ(at(0, 0, 32), 0xFFFDFDFDu);
    EXPECT_EQ(at(16, 0, 32), 0u);  // the lone lead byte is a blank half cell
    EXPECT_EQ(at(31, 31, 32), 0u);
    EXPECT_EQ(at(0, 32, 32), SENTINEL);
    // The list rows cut at 32 bytes, never inside a double-byte character.
    std::string long_text = "A" + std::string(40, '\xB0');
    std::fill(px.begin(), px.end(), SENTINEL);
    show_str32v_back(0, 0, WHITE, BLACK, long_text.c_str(), px.data());
    EXPECT_EQ(vga_text_fit(long_text.c_str(), 32), 31);
    EXPECT_NE(at(31 * 16 - 1, 0, 512), SENTINEL);
    EXPECT_EQ(at(31 * 16, 0, 512), SENTINEL);
}

TEST_F(VgaText, SingerNameIsTrimmedAndCentred) {
    std::vector<uint32_t> strip(132 * 24, SENTINEL);
    char name[] = "aaa   ";
    show_str24v_back(0, 0, WHITE, WHITE, name, strip.data());
    EXPECT_STREQ(name, "aaa");
    EXPECT_EQ(strip[47], 0u);
    EXPECT_EQ(strip[48], vga_font::Get_Edge_Color(BLACK, WHITE, 127, 0xFF, 0xFF, 0xFF));
    // Eleven bytes at most: the first cell never starts before the strip.
    char wide[] = "aaaaaaaaaaaaaaaaaaaa";
    show_str24v_back(0, 0, WHITE, WHITE, wide, strip.data());
    EXPECT_NE(strip[0], 0u);
    EXPECT_NE(strip[131], 0u);  // 11 cells fill the strip exactly
}

TEST_F(VgaText, TraditionalModeTakesEachCharactersOwnFont) {
    std::vector<uint32_t> page_bg(132 * 24, 0xFF102030);
    g_show_page.mem[1].buffer = page_bg.data();
    struct Renderer {
        const char* name;
        int cell;  // width of a full cell
        std::function<void(uint32_t*)> draw;
    };
    const char* text = "\xB0\xA1\xB0\xA2";
    const Renderer renderers[] = {
        {"32 string", 32, [&](uint32_t* p) { show_str32v_string(WHITE, BLUE, text, p, nullptr, 64); }},
        {"32 msg", 32, [&](uint32_t* p) { show_str32v_msg(WHITE, BLUE, text, p, 64); }},
        {"32 back", 32, [&](uint32_t* p) { show_str32v_back(0, 0, WHITE, BLUE, text, p); }},
        {"24 string", 24, [&](uint32_t* p) { show_str24v_string(WHITE, BLUE, text, p, nullptr, 48); }},
        {"24 page", 24, [&](uint32_t* p) { show_str24v_page(0, 0, WHITE, BLUE, text, p); }},
        {"24 back", 24, [&](uint32_t* p) {
             char copy[8];
             strcpy(copy, text);
             show_str24v_back(0, 0, WHITE, BLUE, copy, p);
         }},
    };
    for (const Renderer& r : renderers) {
        SCOPED_TRACE(r.name);
        std::vector<uint32_t> simplified(512 * 32, 0), traditional(512 * 32, 0);
        g_SetupData.Language = '0';
        r.draw(simplified.data());
        g_SetupData.Language = '1';
        r.draw(traditional.data());
        const int start = r.name == std::string("24 back") ? 66 - 6 * 4 : 0;
        EXPECT_EQ(traditional[start + 1], simplified[start + 1]);                      // B0A1: no traditional form
        EXPECT_NE(traditional[start + r.cell + 1], simplified[start + r.cell + 1]);  // B0A2 from the BIG5 font
    }
    g_show_page.mem[1].buffer = nullptr;
}

TEST_F(VgaText, TwoThreadsDrawTheSamePixelsAsOne) {
    g_SetupData.Language = '1';
    const char* text = "A\xB0\xA1\xB0\xA2\xB0\xA2" "AB";
    std::vector<uint32_t> alone(1500 * 32, 0);
    show_str32v_msg(WHITE, BLACK, text, alone.data(), 1500);
    auto draw_many = [&](std::vector<uint32_t>* out, bool* same) {
        for (int i = 0; i < 200 && *same; i++) {
            std::fill(out->begin(), out->end(), 0);
            show_str32v_msg(WHITE, BLACK, text, out->data(), 1500);
            *same = *out == alone;
        }
    };
    std::vector<uint32_t> a(1500 * 32), b(1500 * 32);
    bool same_a = true, same_b = true;
    std::thread other(draw_many, &b, &same_b);
    draw_many(&a, &same_a);
    other.join();
    EXPECT_TRUE(same_a);
    EXPECT_TRUE(same_b);
}

TEST(VgaPageThumb, SitsInTheMiddleOfThePagesShare) {
    const int bar = 552 - 110;
    EXPECT_EQ(vga_page_thumb_top(5, 0, bar), 37);
    EXPECT_EQ(vga_page_thumb_top(5, 4, bar), 335);
    // A list of one page (1/1) has the whole track: the thumb stands at its top.
    EXPECT_EQ(vga_page_thumb_top(1, 0, bar), 0);
}

// Latin letters in a Korean text (a Latin singer on a Korean song's tile) are the letters of
// every other text: wide ones such as M and W keep their sides.
TEST(KoreanText, LatinLettersAreTheSameAsInEveryOtherText) {
    TestRoot root;
    place_build_tree(generated_font_dir("korean_latin", "fnt32chs.txt fnt32kor.txt"), root.host("/mnt/vod_tolm/font"));
    touch_fonts::load();
    const char* text = "BLUE MOON MIKE WONG Mw";
    const int w = 16 * (int)strlen(text);
    std::vector<uint32_t> latin((size_t)w * 32), korean((size_t)w * 32);
    show_str32v_string(WHITE, BLUE, text, latin.data(), nullptr, w);
    show_str32v_korea_string(WHITE, BLUE, text, korean.data(), nullptr, w);
    EXPECT_NE(std::count(latin.begin(), latin.end(), 0u), (long)latin.size());
    EXPECT_TRUE(korean == latin);
    touch_fonts::unload();
}
