// The touch screen's BIG5 numbering, cell offsets, index copies and glyph fetch.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_root.h"
#include "text_fixture.h"

using namespace vga_font;

namespace {
// One two-byte code with its expected serial and its byte offsets in the 32 and 24 pixel files,
// where a full cell takes 1024 and 576 bytes.
struct Case {
    const char* name;
    uint8_t h, t;
    unsigned serial, off32, off24;  // offsets of 0: not checked
};
}  // namespace

// The offsets chain together: the last symbol is cell 0x197 (407), so the first frequent character
// starts 408 cells after the symbols, 65024 + 408 * 1024 = 482816. A bad trail byte yields serial
// 0x8801, the cell right after the first frequent character.
TEST(VgaFontNumbers, SerialsAndOffsetsOfBothSizes) {
    const Case cases[] = {
        {"first frequent character", 0xA4, 0x40, 0x8800, 482816, 271584},
        {"first extension character", 0xC6, 0xA1, 0x8001, 13891072, 7813728},
        {"last frequent of row C6", 0xC6, 0x7E, 0x9D18, 482816 + (0x9D18 - 0x8800) * 1024u, 0},
        {"row C9 right after it", 0xC9, 0x40, 0x9D19, 0, 0},
        {"last symbol", 0xA3, 0xBF, 0x8597, 65024 + 0x197 * 1024u, 36576 + 0x197 * 576u},
        {"bad trail 0x90", 0xA4, 0x90, 0x8801, 482816 + 1024, 271584 + 576},
        {"bad trail 0xFF", 0xA4, 0xFF, 0x8801, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DOSD_change_big_ser(c.h, c.t), c.serial);
        EXPECT_EQ(xDOSD_change_big_ser(c.h, c.t), c.serial);
        EXPECT_EQ(DOSD_change_big_ser_24(c.h, c.t), c.serial);
        if (c.off32) {
            EXPECT_EQ(DOSD_getpatt32(c.serial), c.off32);
        }
        if (c.off24) {
            EXPECT_EQ(DOSD_getpatt24(c.serial), c.off24);
        }
    }
    // User area: row 0xFA runs 0..156, later rows by plain code difference.
    const std::pair<unsigned, unsigned> user[] = {{0xFA40, 0}, {0xFA7E, 62}, {0xFAA1, 63}, {0xFB40, 222}};
    // Trails 0x7F to 0xA0 are skipped, so FAA1 is 97 - 34 = 63. FB40 is 256 - 34 = 222, not the
    // 157 that would follow 156.
    for (auto [code, index] : user) EXPECT_EQ(x1DOSD_change_big_ser_user(code >> 8, code & 0xFF), index) << code;
    std::lock_guard<std::mutex> lock(g_vga_font_mutex);
    // The flag makes serial 0 count from the user area, which begins 365 cells after the first
    // extension character: 13891072 + 365 * 1024. It is global, so it is cleared again under the
    // same lock.
    g_userfont = 1;
    EXPECT_EQ(DOSD_getpatt32(0), 14264832u);
    g_userfont = 0;
    // The simplified and Korean files, read by offset.
    EXPECT_EQ(osd_font::full_offset(osd_font::GBK_LAYOUT, 32, 0x8140), 49152u);
    // The first full cell follows the half cells: 96 of 288 bytes here, 96 of 512 in the 32 pixel
    // file, and 95 of 512 in the Korean one.
    EXPECT_EQ(osd_font::full_offset(osd_font::GBK_LAYOUT, 24, 0x8140), 27648u);
    EXPECT_EQ(osd_font::full_offset(osd_font::KOREAN_LAYOUT, 32, 0x8141), 48640u);
}

// Tests write their files into root before calling load(); TearDown closes them while root still
// exists.
class VgaFontFetch : public ::testing::Test {
protected:
    TestRoot root;
    void TearDown() override { touch_fonts::unload(); }
    static bool all(const uint8_t* p, int n, uint8_t v) {
        for (int i = 0; i < n; i++)
            if (p[i] != v) return false;
        return true;
    }
};

// The codes come from the frequent, user and extension areas, each filled with its own byte, so a
// wrong offset shows up as a wrong value. The three 32 pixel functions each fill their own global
// buffer, while the 24 pixel one writes to the caller's.
TEST_F(VgaFontFetch, FetchesCellsOfEveryFamilyAndBlankWhenFailed) {
    touch_fonts::big5(root, "fnt32cht.txt", 32, {{0xA440, 0x21}, {0xFA41, 0x22}, {0xC6A1, 0x23}});
    touch_fonts::big5(root, "fnt24cht.txt", 24, {{0xA440, 0x31}});
    touch_fonts::load();
    ASSERT_EQ(DOSD_getpat_f32(0xA4, 0x40), 0);
    EXPECT_TRUE(all(g_sfont_buff, 1024, 0x21));
    ASSERT_EQ(xDOSD_getpat_f32(0xFA, 0x41), 0);
    EXPECT_TRUE(all(g_msg_font_buff, 1024, 0x22));
    ASSERT_EQ(x1DOSD_getpat_f32(0xC6, 0xA1), 0);
    EXPECT_TRUE(all(g_bak_sfont_buff, 1024, 0x23));
    uint8_t cell[576];
    ASSERT_EQ(DOSD_getpat_f24(0xA4, 0x40, cell), 0);
    EXPECT_TRUE(all(cell, 576, 0x31));
    // A code with no cell leaves a blank cell, never the glyph before it.
    EXPECT_EQ(DOSD_getpat_f32(0xA3, 0xC0), -1);
    EXPECT_TRUE(all(g_sfont_buff, 1024, 0));
    EXPECT_EQ(DOSD_fread_f32(0xFFFFFFFFu, 0), -1);
}

TEST_F(VgaFontFetch, ShortCellReadsBlankForTheMissingPart) {
    // The file ends half-way through the cell of A440.
    touch_fonts::big5(root, "fnt32cht.txt", 32, {{0xA440, 0x21}}, 482816 + 512);
    touch_fonts::load();
    // The return value is the number of bytes read, 512 of 1024, which is the upper 16 rows of the
    // glyph.
    EXPECT_EQ(DOSD_fread_f32(482816, 0), 512);
    EXPECT_TRUE(all(g_sfont_buff, 512, 0x21));
    EXPECT_TRUE(all(g_sfont_buff + 512, 512, 0));
}

TEST_F(VgaFontFetch, MissingFilesAndIndexLeaveEverythingEmpty) {
    touch_fonts::load();
    EXPECT_EQ(g_T_FNT32CHT, nullptr);
    EXPECT_EQ(DOSD_getpat_f32(0xA4, 0x40), -1);
    uint8_t cell[576];
    // Filled with a non-zero byte so that the zeros afterwards prove the failed fetch blanked the
    // cell.
    memset(cell, 0x55, sizeof cell);
    EXPECT_EQ(DOSD_getpat_f24(0xA4, 0x40, cell), -1);
    EXPECT_TRUE(all(cell, 576, 0));
    EXPECT_EQ(VGA_GBKToBIG5(0xB0, 0xA1), 0u);
}

// The index holds two bytes per GBK code from 0x8000, high byte first, so 8140 sits at byte 640.
// 8141 has no entry and converts to 0, meaning no BIG5 form.
TEST_F(VgaFontFetch, EachIndexCopyConvertsGbk) {
    touch_fonts::index(root, {{0xB0A1, 0xB0DA}, {0x8140, 0xA140}});
    touch_fonts::load();
    for (auto f : {VGA_GBKToBIG5, VGA_msg_GBKToBIG5, VGA_bak_GBKToBIG5}) {
        EXPECT_EQ(f(0xB0, 0xA1), 0xB0DAu);
        EXPECT_EQ(f(0x81, 0x40), 0xA140u);
        EXPECT_EQ(f(0x81, 0x41), 0u);
    }
    // Three copies of their own: freeing one leaves the others.
    EXPECT_NE(g_vga_GBKToBIG5Index, g_msg_GBKToBIG5Index);
    EXPECT_NE(g_msg_GBKToBIG5Index, g_bak_GBKToBIG5Index);
}
