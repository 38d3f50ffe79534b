#include <algorithm>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "core/setup.h"
#include "font_fixture.h"
#include "platform/nexus_platform.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"

using namespace osd_font;

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;

// Body level of a pixel drawn white on black: (255 * v) >> 7.
uint32_t white_body(uint8_t v) {
    uint32_t c = (255u * v) >> 7;
    return 0xFF000000u | c << 16 | c << 8 | c;
}

struct OsdText : ::testing::Test {
    TestRoot root;
    TvPixels tv;
    void SetUp() override { g_SetupData.Language = '0'; }
    void TearDown() override {
        Close_FNT();
        NEXUS_Memory_Free(g_GBKToBIG5Index);
        g_GBKToBIG5Index = nullptr;
        g_SetupData.Language = 0;
    }
    // A GBK font of the size with solid cells: single bytes and double-byte codes, each with
    // its own body level so that the drawn cell can be told apart.
    void gbk_font(const char* name, uint32_t size, const std::vector<std::pair<uint8_t, uint8_t>>& singles,
                  const std::vector<std::pair<uint32_t, uint8_t>>& doubles) {
        std::vector<std::pair<uint64_t, std::string>> cells;
        for (auto [c, level] : singles) cells.push_back({half_offset(size, c), solid_cell(size / 2, size, level)});
        for (auto [k, level] : doubles) cells.push_back({full_offset(GBK_LAYOUT, size, k), solid_cell(size, size, level)});
        write_font(root, std::string("/mnt/vod_tolm/font/") + name, file_size(GBK_LAYOUT, size), cells);
    }
};
}  // namespace

TEST_F(OsdText, SpaceAdvancesHalfACellAndLeavesItsColumnsUntouched) {
    gbk_font("fnt32chs.txt", 32, {{'A', 10}, {'B', 20}, {'C', 30}}, {});
    Open_FNT();
    show_str32(100, 50, WHITE, BLACK, "AB C");
    EXPECT_EQ(tv.at(100, 50), white_body(10));
    EXPECT_EQ(tv.at(115, 81), white_body(10));
    EXPECT_EQ(tv.at(116, 50), white_body(20));
    EXPECT_EQ(tv.at(131, 81), white_body(20));
    EXPECT_TRUE(tv.untouched(132, 0, 148, 480));
    EXPECT_EQ(tv.at(148, 50), white_body(30));
    EXPECT_TRUE(tv.untouched(164, 0, 720, 480));
    EXPECT_TRUE(tv.untouched(0, 0, 100, 480));
    EXPECT_TRUE(tv.untouched(100, 82, 720, 480));
}

TEST_F(OsdText, WalksDoubleByteCharactersAndALoneLeadByte) {
    gbk_font("fnt48chs.txt", 48, {{'A', 10}}, {{0xD6D0, 40}});
    Open_FNT();
    // A, then 中 (full cell), then a lone lead byte (half cell, nothing drawn), then the end.
    show_str48(0, 0, WHITE, BLACK, "A\xD6\xD0\xB0");
    EXPECT_EQ(tv.at(0, 0), white_body(10));
    EXPECT_EQ(tv.at(24, 0), white_body(40));
    EXPECT_EQ(tv.at(71, 47), white_body(40));
    EXPECT_TRUE(tv.untouched(72, 0, 720, 480));
    // A code below the first cell of the file draws nothing but still takes a full cell.
    show_str48(0, 100, WHITE, BLACK, "\x81\x30" "A");
    EXPECT_TRUE(tv.untouched(0, 100, 48, 148));
    EXPECT_EQ(tv.at(48, 100), white_body(10));
}

TEST_F(OsdText, PixelRule) {
    struct Case {
        const char* what;
        uint8_t byte;
        uint32_t before, word, edge, after;
    };
    const Case cases[] = {
        {"no pixel 0x00", 0x00, 0x12345678, WHITE, BLACK, 0x12345678},
        {"no pixel 0x80", 0x80, 0x12345678, WHITE, BLACK, 0x12345678},
        {"body 127 white on black", 0x7F, 0, WHITE, BLACK, 0xFFFDFDFD},
        {"body blends word into edge", 0x40, 0, 0xFFFF0000, 0xFF0000FF, 0xFF7F007D},
        {"body ignores the colours' alpha", 0x7F, 0, 0x00FFFFFF, 0x00000000, 0xFFFDFDFD},
        {"edge 64 over a cleared pixel", 0xC0, 0, WHITE, 0xFF102030, 0x80102030},
        {"edge 64 over an opaque pixel", 0xC0, 0xFF000000, WHITE, 0xFFFFFFFF, 0xFF7F7F7F},
        {"edge alpha adds up to 255 at most", 0xFF, 0x80FF0000, WHITE, 0xFF0000FF, 0xFF0000FD},
    };
    for (const Case& c : cases) {
        uint32_t px = c.before;
        osd_draw_cell({&px, 1, 1}, 0, 0, &c.byte, 1, 1, 1, osd_ink(c.word, c.edge));
        EXPECT_EQ(px, c.after) << c.what;
    }
    // Get_Edge_Color itself: 63 parts of the old colour, 64 of the edge.
    EXPECT_EQ(Get_Edge_Color(0xFF000000, 0, 64, 0xFF, 0xFF, 0xFF), 0xFF7F7F7Fu);
    EXPECT_EQ(Get_Edge_Color(0x10FFFFFF, 0, 64, 0, 0, 0), 0x507D7D7Du);
}

// The drawing of cells against the rule written out plainly, pixel by pixel: every byte value,
// cleared, opaque and half-transparent pixels below, cells of every width the renderers use
// (and odd ones), placed inside the surface and across each of its borders.
TEST_F(OsdText, CellDrawingKeepsThePlainRule) {
    auto plain = [](uint32_t d, uint8_t b, uint32_t word, uint32_t edge) -> uint32_t {
        const uint32_t level = b & 0x7F, rest = 127 - level;
        if (level == 0) return d;
        auto ch = [](uint32_t c, int shift) { return (c >> shift) & 0xFF; };
        if (!(b & 0x80)) {
            uint32_t out = 0xFF000000u;
            for (int s : {16, 8, 0}) out |= ((ch(word, s) * level + ch(edge, s) * rest) >> 7) << s;
            return out;
        }
        if (d == 0) return (2 * level) << 24 | (edge & 0x00FFFFFFu);
        uint32_t out = std::min<uint32_t>(255, ch(d, 24) + level) << 24;
        for (int s : {16, 8, 0}) out |= ((ch(d, s) * rest + ch(edge, s) * level) >> 7) << s;
        return out;
    };
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    struct Place {
        int x, y;
    };
    const Place places[] = {{3, 5}, {-7, 0}, {0, -9}, {700, 20}, {30, 460}, {-70, -70}};
    const uint32_t inks[][2] = {{WHITE, BLACK}, {0xFFFF0000, 0xFF0000FF}, {0x00123456, 0x80FEDCBA}};
    const OsdPixels surface = osd_tv_pixels();
    for (int width : {1, 7, 13, 16, 24, 32, 48, 64}) {
        std::vector<uint8_t> cell((size_t)width * 64);
        for (size_t i = 0; i < cell.size(); i++) {
            // Runs of empty bytes as glyphs have, and every byte value among the rest.
            const uint32_t r = next();
            cell[i] = r % 3 == 0 ? (r % 2 ? 0x00 : 0x80) : (uint8_t)(i * 37 + r);
        }
        for (const Place& p : places) {
            for (const auto& ink : inks) {
                // Random pixels around the cell (the rest of the surface stays as it was).
                for (int y = std::max(0, p.y - 8); y < std::min(480, p.y + 72); y++)
                    for (int x = std::max(0, p.x - 8); x < std::min(720, p.x + width + 8); x++) {
                        const uint32_t r = next();
                        tv.at(x, y) = r % 4 == 0 ? 0 : r % 4 == 1 ? (0xFF000000u | r) : r * 2654435761u;
                    }
                std::vector<uint32_t> want = tv.px;
                for (int cy = std::max(0, -p.y); cy < 64 && p.y + cy < 480; cy++)
                    for (int cx = std::max(0, -p.x); cx < width && p.x + cx < 720; cx++) {
                        uint32_t& px = want[(size_t)(p.y + cy) * 720 + (p.x + cx)];
                        px = plain(px, cell[(size_t)cy * width + cx], ink[0], ink[1]);
                    }
                osd_draw_cell(surface, p.x, p.y, cell.data(), width, width, 64, osd_ink(ink[0], ink[1]));
                if (tv.px == want) continue;
                for (size_t at = 0, shown = 0; at < want.size() && shown < 3; at++)
                    if (tv.px[at] != want[at] && ++shown)
                        ADD_FAILURE() << "width " << width << " at " << p.x << "," << p.y << ": pixel "
                                      << at % 720 << "," << at / 720 << std::hex << " got " << tv.px[at]
                                      << " want " << want[at];
            }
        }
    }
}

// The kept fonts are read from their mappings: the file's bytes as they are now, a cell written
// into the file while it is open included, and a cell past the length the file had when it was
// opened (the file grew) read from the file itself.
TEST_F(OsdText, KeptFontsReadTheBytesOfTheFileAsItIsNow) {
    const uint32_t size = (uint32_t)file_size(GBK_LAYOUT, 48);
    gbk_font("fnt48chs.txt", 48, {}, {{0xD6D0, 40}});
    Open_FNT();
    const uint32_t at = (uint32_t)full_offset(GBK_LAYOUT, 48, 0xD6D0);
    std::lock_guard<std::mutex> lock(g_font_mutex);
    ASSERT_EQ(osd_font_read(g_FNT48CHS, at, 2304), 2304);
    EXPECT_EQ(std::string((const char*)g_font_buff, 2304), solid_cell(48, 48, 40));
    {
        std::fstream f(root.host("/mnt/vod_tolm/font/fnt48chs.txt"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at + 100);
        f.write("\x11\x22", 2);
        f.seekp(size + 10);
        f.write("\x33\x44\x55", 3);
    }
    ASSERT_EQ(osd_font_read(g_FNT48CHS, at, 2304), 2304);
    EXPECT_EQ(g_font_buff[100], 0x11);
    EXPECT_EQ(g_font_buff[101], 0x22);
    EXPECT_EQ(g_font_buff[102], 40);
    ASSERT_EQ(osd_font_read(g_FNT48CHS, size + 10, 100), 3);  // short: the file ends there
    EXPECT_EQ(g_font_buff[0], 0x33);
    EXPECT_EQ(g_font_buff[2], 0x55);
    EXPECT_EQ(osd_font_read(g_FNT48CHS, size - 4, 4), 4);
    EXPECT_EQ(osd_font_read(g_FNT48CHS, 0xFFFFFFF0u, 64), 0);
}

TEST_F(OsdText, TraditionalUiDrawsFromTheBig5FontWhereTheIndexHasAnEntry) {
    // 中 (D6D0) has the BIG5 code A4A4; 华 (BBAA) has no entry.
    gbk_font("fnt32chs.txt", 32, {{'A', 5}}, {{0xD6D0, 10}, {0xBBAA, 11}});
    std::string index(CODE_INDEX_BYTES, '\0');
    index[(0xD6D0 - 0x8000) * 2] = '\xA4';
    index[(0xD6D0 - 0x8000) * 2 + 1] = '\xA4';
    root.write("/mnt/vod_tolm/font/gbkbig5.ind", index);
    write_font(root, "/mnt/vod_tolm/font/fnt32cht.txt", big5_file_size(32),
               {{big5_offset(32, big5_serial(0xA4, 0xA4), false), solid_cell(32, 32, 20)},
                {'A' * half_cell(32), solid_cell(16, 32, 6)}});
    Open_FNT();
    OpenGBKToBIG5Index();
    struct Case {
        char language;
        uint8_t zhong;
    };
    for (Case c : {Case{'0', 10}, Case{'1', 20}, Case{'2', 20}, Case{'3', 10}}) {
        g_SetupData.Language = c.language;
        std::fill(tv.px.begin(), tv.px.end(), 0);
        show_str32(0, 0, WHITE, BLACK, "\xBB\xAA\xD6\xD0" "A");
        EXPECT_EQ(tv.at(0, 0), white_body(11)) << c.language;       // no entry: simplified
        EXPECT_EQ(tv.at(32, 0), white_body(c.zhong)) << c.language;  // the next one converts again
        EXPECT_EQ(tv.at(64, 0), white_body(5)) << c.language;        // single bytes: the GBK file
    }
}

TEST_F(OsdText, KoreanStringsUseTheUnifiedHangulLayout) {
    write_font(root, "/mnt/vod_tolm/font/fnt32kor.txt", file_size(KOREAN_LAYOUT, 32),
               {{half_offset(32, 'K'), solid_cell(16, 32, 7)},
                {full_offset(KOREAN_LAYOUT, 32, 0xB0A1), solid_cell(32, 32, 9)}});
    Open_FNT();
    show32_korea(10, 10, WHITE, BLACK, "K\xB0\xA1K");
    EXPECT_EQ(tv.at(10, 10), white_body(7));
    EXPECT_EQ(tv.at(26, 10), white_body(9));
    EXPECT_EQ(tv.at(58, 41), white_body(7));
    EXPECT_TRUE(tv.untouched(74, 0, 720, 480));
}

TEST_F(OsdText, AMissingFontDrawsNothingInsteadOfTheLastGlyph) {
    gbk_font("fnt32chs.txt", 32, {{'A', 10}}, {});
    Open_FNT();
    show_str32(0, 0, WHITE, BLACK, "A");  // leaves A's cell in the glyph buffer
    ASSERT_EQ(tv.at(0, 0), white_body(10));
    show_str48(0, 100, WHITE, BLACK, "AA");
    show32_korea(0, 200, WHITE, BLACK, "A\xB0\xA1");
    g_SetupData.Language = '1';
    show_str64(0, 300, WHITE, BLACK, "\xA4\xA4");
    EXPECT_TRUE(tv.untouched(0, 100, 720, 480));
}

TEST_F(OsdText, TextPastTheSurfaceIsClipped) {
    gbk_font("fnt48chs.txt", 48, {{'W', 99}}, {{0xD6D0, 40}});
    Open_FNT();
    show_str48(700, 0, WHITE, BLACK, "WWWW\xD6\xD0\xD6\xD0");
    EXPECT_EQ(tv.at(719, 0), white_body(99));
    EXPECT_EQ(tv.at(719, 47), white_body(99));
    EXPECT_TRUE(tv.untouched(0, 48, 720, 480));
    show_str48(0, 470, WHITE, BLACK, "\xD6\xD0");
    EXPECT_EQ(tv.at(47, 479), white_body(40));
    show_str48(65535, 65535, WHITE, BLACK, "\xD6\xD0");  // far outside: nothing at all
    EXPECT_TRUE(tv.untouched(48, 48, 700, 470));
}

TEST_F(OsdText, Big5CellsAreLocatedByArea) {
    struct Case {
        uint8_t cd1, cd2;
        unsigned serial;
        uint32_t off32, off48, off64;
    };
    const Case cases[] = {
        {0xA1, 0x40, 0x8400, 127 * 512, 146304, 260096},                       // first symbol
        {0xA4, 0x40, 0x8800, 482816, 1086336, 1931264},                        // first character
        {0xA4, 0x41, 0x8801, 482816 + 1024, 1086336 + 2304, 1931264 + 4096},  // A441
        {0xC9, 0x40, 0x9D19, 482816 + 5401 * 1024, 1086336 + 5401 * 2304, 1931264 + 5401 * 4096},
        {0xC6, 0xA1, 0x8001, 13891072, 31254912, 55564288},  // first extension cell
        {0x90, 0x40, 0x8801, 482816 + 1024, 1086336 + 2304, 1931264 + 4096},  // bad lead: A441
        {0xA4, 0xFF, 0x8801, 482816 + 1024, 1086336 + 2304, 1931264 + 4096},  // bad trail: A441
        {0xA3, 0xC0, 0x8598, BIG5_NO_CELL, BIG5_NO_CELL, BIG5_NO_CELL},       // no area
    };
    for (const Case& c : cases) {
        unsigned ser = DOSD_change_big_ser(c.cd1, c.cd2);
        EXPECT_EQ(ser, c.serial) << std::hex << c.cd1 * 256 + c.cd2;
        EXPECT_EQ(DOSD_getpatt32(ser), c.off32) << std::hex << ser;
        EXPECT_EQ(DOSD_getpatt48(ser), c.off48) << std::hex << ser;
        EXPECT_EQ(DOSD_getpatt64(ser), c.off64) << std::hex << ser;
    }
    EXPECT_EQ(DOSD_change_big_ser_user(0xFA, 0x40), 0u);
    EXPECT_EQ(DOSD_change_big_ser_user(0xFA, 0xA1), 0x3Fu);
    userfont = 1;
    EXPECT_EQ(DOSD_getpatt32(2), 14264832u + 2 * 1024);
    userfont = 0;
}

TEST_F(OsdText, Big5FetchersReportMissingFilesAndShortReads) {
    EXPECT_EQ(DOSD_getpat_f32(0xA4, 0x40), -1);
    EXPECT_EQ(DOSD_fread_f48(0, 0), -1);
    // A file that ends inside the character area: the cell is cut short.
    write_font(root, "/mnt/vod_tolm/font/fnt32cht.txt", big5_char_area(32) + 100, {});
    Open_FNT();
    std::lock_guard<std::mutex> lock(g_font_mutex);
    g_font_buff[0] = 0x55;
    CaptureFd err(2);
    EXPECT_EQ(DOSD_getpat_f32(0xA4, 0x40), -1);
    EXPECT_NE(err.finish().find("Error while reading g_FNT32CHT, rbyte = 100, nbyte = 1024"), std::string::npos);
    EXPECT_EQ(g_font_buff[0], 0);
    EXPECT_EQ(DOSD_getpat_f32('A', 0), 0);  // half cells of the single-byte codes
    EXPECT_EQ(DOSD_getpat_f32(0xFA, 0x30), -1);  // a user code with a bad trail byte
}

// A character of the user area marks only its own cell: the next one of the same text comes
// from the character area again.
TEST_F(OsdText, AUserCharacterLeavesTheNextOneInTheCharacterArea) {
    write_font(root, "/mnt/vod_tolm/font/fnt64cht.txt", big5_file_size(64),
               {{big5_offset(64, big5_user_serial(0xFA, 0x40), true), solid_cell(64, 64, 30)},
                {big5_offset(64, big5_serial(0xA4, 0xA4), false), solid_cell(64, 64, 20)}});
    Open_FNT();
    show_str64(0, 0, WHITE, BLACK, "\xFA\x40\xA4\xA4");
    EXPECT_EQ(tv.at(0, 0), white_body(30));
    EXPECT_EQ(tv.at(64, 0), white_body(20));
}

TEST_F(OsdText, OpenFntLogsEveryMissingFileAndReadsTheLatinWidths) {
    CaptureFd err(2);
    Open_FNT();
    std::string log = err.finish();
    size_t at = 0;
    for (const char* name : {"fnt32chs", "fnt48chs", "fnt32cht", "fnt48cht", "fnt64cht", "fnt32kor"}) {
        at = log.find(std::string("Open /mnt/vod_tolm/font/") + name + ".txt fail", at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    EXPECT_NE(log.find("font_fp32 == NULL, font_fp48 == NULL"), std::string::npos);

    std::string cell32 = solid_cell(16, 32, 1), cell48 = solid_cell(24, 48, 1);
    std::vector<std::pair<uint64_t, std::string>> f32, f48;
    for (int i = 0; i < 256; i++) {
        cell32[15] = (char)(i % 20);  // 16..19 are too wide
        cell48[23] = (char)(i % 30);  // 25..29 are too wide
        f32.push_back({latin_offset(32, (uint8_t)i), cell32});
        f48.push_back({latin_offset(48, (uint8_t)i), cell48});
    }
    write_font(root, "/mnt/vod_tolm/font/fnt32latin.txt", 256 * 512, f32);
    write_font(root, "/mnt/vod_tolm/font/fnt48latin.txt", 256 * 1152, f48);
    CaptureFd err2(2);
    Open_FNT();
    log = err2.finish();
    EXPECT_EQ(log.find("font_fp32 == NULL"), std::string::npos);
    EXPECT_NE(log.find("width = 19, i = 0x13"), std::string::npos);
    EXPECT_EQ(g_Latin32_width['A'], 65 % 20);
    EXPECT_EQ(g_Latin32_width[19], 16);
    EXPECT_EQ(g_Latin48_width[29], 24);
    EXPECT_EQ(g_Latin48_width[' '], 12);
    EXPECT_EQ(g_Latin32_width[' '], 8);
}

TEST_F(OsdText, ThreadsDrawingAtOnceEachGetTheirOwnGlyphs) {
    gbk_font("fnt32chs.txt", 32, {{'A', 10}, {'B', 20}}, {});
    Open_FNT();
    std::atomic<int> wrong{0};
    auto draw = [&](const char* text, int y, uint8_t level) {
        for (int n = 0; n < 300; n++) {
            show_str32(0, (uint16_t)y, WHITE, BLACK, text);
            for (int x = 0; x < 16 * 8; x += 5)
                if (tv.at(x, y + (n % 32)) != white_body(level)) wrong++;
        }
    };
    std::thread a(draw, "AAAAAAAA", 0, 10), b(draw, "BBBBBBBB", 100, 20);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(OsdText, VietnameseGlyphNumbers) {
    struct Case {
        unsigned code, glyph;
    };
    for (Case c : {Case{'a', 'a'}, Case{0xE0, 0xE0}, Case{0x0102, 256}, Case{0x0103, 257}, Case{0x0111, 259},
                   Case{0x01B0, 267}, Case{0x1EA0, 268}, Case{0x1EF9, 357}, Case{0x0104, 0x20}, Case{0x1EFA, 0x20}})
        EXPECT_EQ(vin2ser(c.code), c.glyph) << std::hex << c.code;
}
