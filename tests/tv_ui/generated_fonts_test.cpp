// The font generator's files, drawn by the real renderers.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/setup.h"
#include "font_fixture.h"
#include "platform/nexus_platform.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"
#include "core/boot/platform_init.h"

using namespace osd_font;

namespace {
// Runs the font generator afresh for each test into that test's own root, so the tests check its
// real output and not stored samples.
struct GeneratedFonts : ::testing::Test {
    TestRoot root;
    TvPixels tv;
    void SetUp() override {
        std::string cmd = std::string(KVOD_MAKE_FONTS) + " " + root.host("/mnt/vod_tolm/font") +
                          " fnt32chs.txt fnt32cht.txt fnt32kor.txt fnt32latin.txt fnt48latin.txt gbkbig5.ind big5gbk.ind";
        // The directory must exist before the command runs in the next step.
        std::filesystem::create_directories(root.host("/mnt/vod_tolm/font"));
        ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    }
    void TearDown() override {
        Close_FNT();
        // Loops over the addresses of the two global pointers, so that setting null reaches the
        // globals and no later test finds a freed table.
        for (uint8_t** t : {&g_GBKToBIG5Index, &g_BIG5ToGBKIndex}) {
            NEXUS_Memory_Free(*t);
            *t = nullptr;
        }
        g_SetupData.Language = 0;
    }
    // Reads the whole file on each call. An offset past its end makes substr throw, and a file
    // that ends early gives a shorter cell.
    std::string cell(const char* name, uint64_t offset, size_t n) { return root.read(std::string("/mnt/vod_tolm/font/") + name).substr(offset, n); }
    // The cell as the renderer draws it white on black at (0, 0) of a cleared surface.
    static bool matches(TvPixels& tv, int x0, const std::string& cell, int w, int h) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // The low seven bits are the glyph's level and the top bit marks an edge. Level 0
                // must leave the pixel unwritten, an edge gives alpha of twice its level, and a
                // body byte gives full alpha: 0xA0 is an edge of level 32, so alpha 64.
                uint8_t b = (uint8_t)cell[(size_t)y * w + x];
                uint32_t px = tv.at(x0 + x, y);
                if ((b & 0x7F) == 0 ? px != 0 : (b & 0x80) ? (px >> 24) != 2u * (b & 0x7F) : (px >> 24) != 0xFF)
                    return false;
            }
        return true;
    }
};
}  // namespace

TEST_F(GeneratedFonts, FilesHaveTheirLayoutsAndTheIndexTablesTheTraditionalForms) {
    EXPECT_EQ(std::filesystem::file_size(root.host("/mnt/vod_tolm/font/fnt32chs.txt")), file_size(GBK_LAYOUT, 32));
    EXPECT_EQ(std::filesystem::file_size(root.host("/mnt/vod_tolm/font/fnt32cht.txt")), big5_file_size(32));
    EXPECT_EQ(std::filesystem::file_size(root.host("/mnt/vod_tolm/font/fnt32kor.txt")), file_size(KOREAN_LAYOUT, 32));
    std::string gb = root.read("/mnt/vod_tolm/font/gbkbig5.ind"), b5 = root.read("/mnt/vod_tolm/font/big5gbk.ind");
    // Two bytes for each code from 0x8000 to 0xFFFF make 65536. It is an ASSERT because the
    // lookups below would throw on a shorter table.
    ASSERT_EQ(gb.size(), 65536u);
    // The offset is (0xD6D0 - 0x8000) * 2 = 44448; the next check goes the opposite way through
    // the other table.
    EXPECT_EQ(gb.substr(44448, 2), "\xA4\xA4");                    // 中
    EXPECT_EQ(b5.substr((0xA4A4 - 0x8000) * 2, 2), "\xD6\xD0");
    // A simplified character maps to its traditional form; one without a form in BIG5 to 0.
    struct Mapped {
        unsigned gbk;
        // Compared as two bytes by length, since the entry of two zeros would end at once as a C
        // string.
        const char* big5;
    };
    for (Mapped m : {Mapped{0xBBAA, "\xB5\xD8"},   // 华: 華
                     Mapped{0xB5F7, "\xBD\xD5"},   // 调: 調
                     Mapped{0xCEAA, "\xAC\xB0"},   // 为: 為, the form BIG5 has
                     Mapped{0xD5FB, "\xBE\xE3"},   // 整 stays itself
                     Mapped{0xC3B8, "\0\0"}})      // 酶 has none
        EXPECT_EQ(gb.substr((m.gbk - 0x8000) * 2, 2), std::string(m.big5, 2)) << std::hex << m.gbk;
    // Every glyph has body and edge pixels inside its cell; the Latin width byte fits the cell.
    struct Case {
        const char* file;
        uint64_t offset;
        // One byte per pixel: 32 x 32 is 1024, a half-width 16 x 32 cell 512.
        size_t bytes;
    };
    for (Case c : {Case{"fnt32chs.txt", full_offset(GBK_LAYOUT, 32, 0xD6D0), 1024}, Case{"fnt32chs.txt", half_offset(32, 'A'), 512},
                   Case{"fnt32cht.txt", big5_offset(32, big5_serial(0xC5, 0xE9), false), 1024},
                   Case{"fnt32kor.txt", full_offset(KOREAN_LAYOUT, 32, 0xC7D1), 1024}}) {
        std::string g = cell(c.file, c.offset, c.bytes);
        size_t body = 0, edge = 0;
        // Sorts each byte by its top bit into edge or body, but adds nothing for level 0, so blank
        // bytes count for neither.
        for (unsigned char b : g) (b & 0x80 ? edge : body) += (b & 0x7F) != 0;
        EXPECT_GT(body, 20u) << c.file << " " << c.offset;
        EXPECT_GT(edge, 20u) << c.file << " " << c.offset;
    }
    for (int c = 0x21; c < 0x7F; c++) {
        // A Latin cell is 16 wide, so byte 15, the last of its first row, carries the glyph's
        // width instead of a pixel.
        uint8_t w = (uint8_t)cell("fnt32latin.txt", latin_offset(32, (uint8_t)c) + 15, 1)[0];
        EXPECT_GT(w, 0) << (char)c;
        EXPECT_LE(w, 16) << (char)c;
    }
    // A byte without a glyph has a wholly zero cell, its width byte included.
    EXPECT_EQ(cell("fnt32latin.txt", latin_offset(32, 0xC0), 512), std::string(512, '\0'));
}

TEST_F(GeneratedFonts, TraditionalUiDrawsTheConvertedGlyph) {
    Open_FNT();
    OpenGBKToBIG5Index();
    OpenBIG5ToGBKIndex();
    EXPECT_EQ(BIG5ToGBK(0xA4, 0xA4), 0xD6D0u);
    g_SetupData.Language = '1';
    // Three full-width characters land at x 0, 32 and 64. The first and third come from the BIG5
    // font through the index; the middle one maps to 0 there and so must come from the GBK font.
    show_str32(0, 0, 0xFFFFFFFF, 0xFF000000, "中酶调");
    EXPECT_TRUE(matches(tv, 0, cell("fnt32cht.txt", big5_offset(32, big5_serial(0xA4, 0xA4), false), 1024), 32, 32));
    EXPECT_TRUE(matches(tv, 32, cell("fnt32chs.txt", full_offset(GBK_LAYOUT, 32, 0xC3B8), 1024), 32, 32));
    EXPECT_TRUE(matches(tv, 64, cell("fnt32cht.txt", big5_offset(32, big5_serial(0xBD, 0xD5), false), 1024), 32, 32));
    g_SetupData.Language = '3';
    // Wipes the glyphs above, so the untouched check below concerns "Mute" alone.
    std::fill(tv.px.begin(), tv.px.end(), 0);
    Show_Latin_Str(0, 0, 0xFFFFFFFF, 0xFF000000, "Mute", 0, g_surface_TV);
    int w = Get_String_Length(0, "Mute");
    EXPECT_GT(w, 20);
    // Four half-width cells would take 64, so a smaller result shows that the glyphs' own widths
    // were used.
    EXPECT_LT(w, 64);
    EXPECT_TRUE(tv.untouched(w, 0, 720, 480));
    // Something is drawn in the last three columns, so the measured width is not too large either.
    EXPECT_FALSE(tv.untouched(w - 3, 0, w, 32));
}
