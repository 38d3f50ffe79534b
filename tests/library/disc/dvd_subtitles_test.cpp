// DVD subtitles: units gathered out of packs, decoded into the ring, shown on and wiped off the
// TV, and the stream list, labels, picture height and palette read from the title set's IFO.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "library/disc.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/display/nexus_surface.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "tools/dvd_spu_fuzz.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, RED = 0xFFFF0000;

// Fills in only position and rows; every other field keeps its DvdSpuUnit default until a test
// sets it. Each digit of a row is one pixel value, 0 to 3.
DvdSpuUnit unit_at(int x, int y, std::vector<std::string> rows) {
    DvdSpuUnit u;
    u.x = x;
    u.y = y;
    u.rows = std::move(rows);
    return u;
}

// The subtitle state is global, so each test starts from the same point: an empty ring, two listed
// streams (0x20 and 0x21) with the first selected, and a palette where value 1 is white and value
// 2 is red.
class DvdSubtitles : public ::testing::Test {
protected:
    TestRoot root;

    void SetUp() override {
        Create_Surface();
        dvd_subtitle_ring_reset();
        // Set together with the ring reset wherever a test starts afresh, so that a unit half
        // gathered earlier cannot run into the next packs.
        pack_parser_reset = 1;
        subtitle_count = 2;
        subtitle_ID[0] = 0x20;
        subtitle_ID[1] = 0x21;
        subtitle_no = 0;
        // Equal to the TV's own 480 lines, so a unit's line numbers come through decoding
        // unchanged unless a test sets another height.
        TV_picture_line = 480;
        memset(Subpicture_Palette, 0, sizeof Subpicture_Palette);
        const uint8_t white[3] = {255, 255, 255}, red[3] = {255, 0, 0};
        memcpy(Subpicture_Palette[1], white, 3);
        memcpy(Subpicture_Palette[2], red, 3);
    }
    void TearDown() override {
        dvd_subtitle_ring_reset();
        subtitle_count = 0;
        close_bringup();
    }
    // Copies the packs because the parser takes a pointer to writable bytes. One call may carry
    // several packs of 2048 bytes back to back.
    static void feed(const std::string& packs) {
        std::vector<unsigned char> b(packs.begin(), packs.end());
        Parse_DVD_pack(b.data(), (int)b.size());
    }
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast, and x
    // then counts 32-bit pixels. Nothing checks the range: x and y must lie on the surface.
    static uint32_t pixel(int x, int y) {
        NEXUS_SurfaceMemory m{};
        NEXUS_Surface_GetMemory(g_surface_TV, &m);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m.buffer) + (size_t)y * m.pitch)[x];
    }
    // Rows of the bitmap in slot s as strings of pixel values.
    static std::vector<std::string> bitmap(int s) {
        const SPU_Data& d = spu_data[s];
        std::vector<std::string> rows;
        // Both ends are inclusive: X 40 to 339 is 300 pixels wide. The bitmap holds one byte per
        // pixel without padding between rows, and the slot must still own its bitmap when this is
        // called.
        const int w = d.X_end - d.X_start + 1;
        for (int r = 0; r <= d.last_line - d.first_line; r++) {
            std::string row;
            for (int c = 0; c < w; c++) row += (char)('0' + d.subtitle_data[r * w + c]);
            rows.push_back(row);
        }
        return rows;
    }
};

// Nothing listed: the parser gathers nothing, the show and the clear leave ring and TV alone.
TEST_F(DvdSubtitles, TitleSetWithoutStreamsSwitchesEverythingOff) {
    subtitle_count = 0;
    feed(dvd_spu_packs(dvd_spu_unit(unit_at(10, 10, {"1111", "1111"})), 0x20, 9000));
    EXPECT_EQ(spu_save_index, 0);
    EXPECT_EQ(spu_read_size, 0u);
    // Stream and contrast are chosen so that this slot would qualify for showing; only the stream
    // count of 0 holds it back. A show that ignored the count would move the display index to 1.
    spu_save_index = 1;  // a slot waiting as if decoded before the switch
    spu_data[0].Stream_ID = 0x20;
    spu_data[0].X_end = 3;
    spu_data[0].PXD_contrast[0] = 15;
    Show_DVD_Subtitle();
    Clear_DVD_Subtitle();
    EXPECT_EQ(spu_diaplay_index, 0);
    EXPECT_EQ(spu_clear_index, 0);
    EXPECT_EQ(pixel(0, 0), 0u);
}

// A unit in three packs is decoded by the third, not before.
TEST_F(DvdSubtitles, UnitOverThreePacksIsDecodedWhenWhole) {
    DvdSpuUnit u = unit_at(40, 300, std::vector<std::string>(40, std::string(300, '0')));
    // Runs of three equal pixels, shifted from row to row: row 0 starts with 0, row 1 with 7 % 4 =
    // 3. Rows that were swapped or lost at a pack border would therefore show in the comparison.
    for (size_t r = 0; r < u.rows.size(); r++)
        for (size_t c = 0; c < u.rows[r].size(); c++) u.rows[r][c] = (char)('0' + (r * 7 + c / 3) % 4);
    const std::string unit = dvd_spu_unit(u);
    // The last argument caps the payload of a pack. Size / 3 + 1 rounds up, so three packs are
    // enough: 2002 bytes would be split into 668, 668 and 666.
    const std::string packs = dvd_spu_packs(unit, 0x20, 90000, unit.size() / 3 + 1);
    ASSERT_EQ(packs.size(), 3u * 2048);
    for (int p = 0; p < 3; p++) {
        // Checked before each feed, so a unit stored after the first or second pack fails here.
        EXPECT_EQ(spu_save_index, 0) << "before pack " << p;
        feed(packs.substr(p * 2048, 2048));
    }
    ASSERT_EQ(spu_save_index, 1);
    EXPECT_EQ(spu_data[0].PTS, 90000u);
    EXPECT_EQ(spu_data[0].Stream_ID, 0x20);
    std::vector<std::string> want(u.rows.begin(), u.rows.end() - 1);  // the area's last line is not decoded
    while (!want.empty() && want.front().find_first_not_of('0') == std::string::npos) want.erase(want.begin());
    EXPECT_EQ(bitmap(0), want);
}

// Gathering across packs: what is decoded, what is dropped, and that nothing passes the buffer.
TEST_F(DvdSubtitles, GatheringKeepsToTheDeclaredLengths) {
    const std::string a = dvd_spu_unit(unit_at(0, 0, {"1111", "2222"}));
    std::string busy;
    // No two neighbouring pixels are equal, so run-length coding cannot shorten the rows and the
    // unit needs more than one pack of 1500 payload bytes.
    for (int i = 0; i < 600; i++) busy += (char)('0' + i % 4);
    const std::string big = dvd_spu_unit(unit_at(0, 0, std::vector<std::string>(20, busy)));
    std::string oversize = a;
    // The first two bytes of a unit are its size, high byte first: 60000 is 0xEA60, stored as 0xEA
    // and 0x60.
    oversize[0] = (char)(60000 >> 8);
    oversize[1] = (char)(60000 & 0xFF);
    std::string short_pes = dvd_spu_packs(a, 0x20, 0);
    // Bytes 18 and 19 are the PES length, after the 14-byte pack header and the 4-byte start code.
    // A length of 3 covers just the fixed part of the PES header and leaves no payload.
    short_pes[18] = 0;
    short_pes[19] = 3;
    std::string past_pack = dvd_spu_packs(a, 0x20, 0);
    past_pack[18] = 0x08;  // 2048 bytes of PES after the pack header
    // Only 2028 bytes remain in a 2048-byte pack after these first 20, so a declared length of
    // 2048 reaches beyond its end.
    past_pack[19] = 0x00;
    std::string shorter = a;
    // Changes only the low size byte, which is enough as long as the unit is shorter than 256
    // bytes.
    shorter[1] = (char)(a.size() - 2);  // declares less than the pack carries
    // Most bad packs are followed by a good unit on stream 0x21. One unit with that ID proves both
    // that the bad one was dropped and that the parser found its way back. The stream is compared
    // only where a unit is expected.
    struct Case {
        const char* name;
        std::string packs;
        int units;
        uint8_t stream;
    } cases[] = {
        {"one unit", dvd_spu_packs(a, 0x21, 0), 1, 0x21},
        {"unlisted stream", dvd_spu_packs(a, 0x22, 0), 0, 0},
        {"not a sub-picture stream", dvd_spu_packs(a, 0x80, 0), 0, 0},
        {"SPU_SZ 60000", dvd_spu_packs(oversize, 0x20, 0) + dvd_spu_packs(a, 0x21, 0), 1, 0x21},
        {"PES length 3", short_pes + dvd_spu_packs(a, 0x21, 0), 1, 0x21},
        {"PES past the pack", past_pack + dvd_spu_packs(a, 0x21, 0), 1, 0x21},
        {"payload past SPU_SZ", dvd_spu_packs(shorter, 0x20, 0) + dvd_spu_packs(a, 0x21, 0), 1, 0x21},
        {"other stream mid-unit", dvd_spu_packs(big, 0x20, 0, 1500).substr(0, 2048) + dvd_spu_packs(a, 0x21, 0), 1,
         0x21},
        {"not a pack", std::string(2048, '\0') + dvd_spu_packs(a, 0x20, 0), 1, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dvd_subtitle_ring_reset();
        pack_parser_reset = 1;
        feed(c.packs);
        EXPECT_EQ(spu_save_index, c.units);
        // Nothing may stay half gathered, whether the packs were accepted or refused.
        EXPECT_EQ(spu_read_size, 0u);
        if (c.units > 0) { EXPECT_EQ(spu_data[0].Stream_ID, c.stream); }
    }
}

// What one unit decodes to: place after the picture height, commands, clipping.
TEST_F(DvdSubtitles, UnitsDecode) {
    // Forty drawn rows and two blank ones: the expected last line is 539, not 541, because blank
    // rows at the bottom are cut off.
    std::vector<std::string> forty(42, std::string(8, '1'));
    forty[40] = forty[41] = std::string(8, '0');
    DvdSpuUnit tall = unit_at(100, 500, forty);
    // A unit without any drawn pixel still takes a slot and a bitmap. Its lines become 0 to 0,
    // while its columns stay 5 to 8.
    DvdSpuUnit blank = unit_at(5, 300, {"0000", "0000", "0000"});
    DvdSpuUnit timed = unit_at(0, 10, {"11", "11"});
    // Dates turn into milliseconds at 87 to the second: 87 gives 1000 and 174 gives 2000.
    timed.start_date = 87;
    timed.stop_date = 174;
    DvdSpuUnit wide = unit_at(700, 20, {std::string(20, '2'), std::string(20, '2')});
    // The area claims to end far right of the 720-pixel TV line, so X_end has to be cut to 719.
    // The 20 pixels from 700 just fill that range.
    wide.x_end = 4095;
    struct Case {
        const char* name;
        DvdSpuUnit unit;
        uint16_t picture_line;
        int first, last, x_start, x_end;
        uint32_t delay, clear;
    } cases[] = {
        {"576-line title, lines 500-539", tall, 576, 416, 455, 100, 107, 0, 0},
        {"480-line title, lines 500-539", tall, 480, 500, 539, 100, 107, 0, 0},
        {"240-line title", unit_at(0, 100, {"1", "1"}), 240, 200, 201, 0, 0, 0, 0},
        {"only value-0 runs", blank, 480, 0, 0, 5, 8, 0, 0},
        {"start date 87, stop date 174", timed, 480, 10, 11, 0, 1, 1000, 2000},
        {"x_end 4095", wide, 480, 20, 21, 700, 719, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dvd_subtitle_ring_reset();
        pack_parser_reset = 1;
        // Units without dates must write 0 over these values, or a reused slot would delay or
        // clear its subtitle by the times of an older one.
        spu_data[0].delay_ms = spu_data[0].clear_ms = 77;  // left from an earlier unit
        TV_picture_line = c.picture_line;
        feed(dvd_spu_packs(dvd_spu_unit(c.unit), 0x20, 0));
        ASSERT_EQ(spu_save_index, 1);
        const SPU_Data& s = spu_data[0];
        EXPECT_EQ(s.first_line, c.first);
        EXPECT_EQ(s.last_line, c.last);
        EXPECT_EQ(s.X_start, c.x_start);
        EXPECT_EQ(s.X_end, c.x_end);
        EXPECT_EQ(s.delay_ms, c.delay);
        EXPECT_EQ(s.clear_ms, c.clear);
        EXPECT_NE(s.subtitle_data, nullptr);
    }
}

// Malformed units end their decoding inside the unit; what was decoded stays.
TEST_F(DvdSubtitles, MalformedUnitsStayInside) {
    const std::string good = dvd_spu_unit(unit_at(10, 10, {"1111", "2222", "3333", "1111"}));
    // Overwrites bytes in a copy of the good unit and never lengthens it, so `at` plus the number
    // of bytes must stay within the unit.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string u = good;
        for (uint8_t b : bytes) u[at++] = (char)b;
        return u;
    };
    // Bytes 2 and 3 give the offset of the control table, high byte first. The casts keep a byte
    // of 0x80 or more from being sign-extended.
    const size_t control = (uint8_t)good[2] << 8 | (uint8_t)good[3];
    // Offsets of 0xFFF0 point 65520 bytes into a unit of a few dozen, and offset 4 is where the
    // pixel data begins. Every case still expects one stored unit: damage shortens the decoding
    // but does not discard the slot.
    struct Case {
        const char* name;
        std::string unit;
        int units;
    } cases[] = {
        {"control table past the unit", with(2, {0xFF, 0xF0}), 1},
        {"pixel data past the control table", with(control + 18, {0xFF, 0xF0, 0xFF, 0xF0}), 1},
        {"unknown 16-bit code", with(4, {0x00, 0x10}), 1},
        {"run past the line end", with(4, {0xFF, 0xFF, 0xFF}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dvd_subtitle_ring_reset();
        pack_parser_reset = 1;
        feed(dvd_spu_packs(c.unit, 0x20, 0));
        EXPECT_EQ(spu_save_index, c.units);
        // 719 is the last TV column, so even a damaged unit cannot leave a width that reaches past
        // the line.
        EXPECT_LE(spu_data[0].X_end, 719);
    }
}

// The arguments go in the order Y, Cr, Cb. Raising Cr from 128 to 240 holds red at 255, lowers
// green from 255 to 163 and leaves blue alone. White's blue of 254 is the exact expected result,
// not a tolerance.
TEST(DvdPalette, ConvertsLikeTheTv) {
    struct Case {
        int Y, Cr, Cb;
        uint8_t r, g, b;
    } cases[] = {
        {235, 128, 128, 255, 255, 254},
        {235, 240, 128, 255, 163, 254},
        {16, 128, 128, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint8_t rgb[3];
        dvd_palette_rgb(c.Y, c.Cr, c.Cb, rgb);
        EXPECT_EQ(rgb[0], c.r) << c.Y << " " << c.Cr << " " << c.Cb;
        EXPECT_EQ(rgb[1], c.g) << c.Y << " " << c.Cr << " " << c.Cb;
        EXPECT_EQ(rgb[2], c.b) << c.Y << " " << c.Cr << " " << c.Cb;
    }
}

// Showing draws the opaque pixel values in their colours, leaves contrast 0 alone, discards
// units of streams not selected, and the clear wipes the band.
TEST_F(DvdSubtitles, ShowAndClear) {
    DvdSpuUnit u = unit_at(100, 200, {"0120", "0120", "0120"});
    u.contrast[0] = 0;
    u.contrast[1] = 15;
    u.contrast[2] = 15;
    // Fed first so that the unit to discard sits in slot 0, ahead of the one to draw.
    feed(dvd_spu_packs(dvd_spu_unit(u), 0x21, 0));  // stream 2, not selected
    feed(dvd_spu_packs(dvd_spu_unit(u), 0x20, 0));
    ASSERT_EQ(spu_save_index, 2);
    ASSERT_NE(spu_data[0].subtitle_data, nullptr);

    // Each call handles one slot. This one uses up slot 0 without drawing, so the selected unit
    // appears only with the next call.
    Show_DVD_Subtitle();
    EXPECT_EQ(spu_data[0].subtitle_data, nullptr) << "the other stream's bitmap is freed";
    EXPECT_EQ(spu_diaplay_index, 1);
    EXPECT_EQ(pixel(101, 200), 0u);

    Show_DVD_Subtitle();
    EXPECT_EQ(spu_diaplay_index, 2);
    // The clear index now names slot 1, the one on screen, having passed over the discarded slot
    // 0. The clear below wipes that slot's band and releases its bitmap.
    EXPECT_EQ(spu_clear_index, 1);
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {
        {100, 200, 0}, {101, 200, WHITE}, {102, 200, RED}, {103, 200, 0}, {101, 202, WHITE}, {101, 203, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << "," << c.y;

    Clear_DVD_Subtitle();
    EXPECT_EQ(pixel(101, 200), 0u);
    EXPECT_EQ(pixel(102, 201), 0u);
    EXPECT_EQ(spu_data[1].subtitle_data, nullptr);
}

// Lines moved below the TV picture are not drawn; the surface stays whole.
TEST_F(DvdSubtitles, LinesBelowTheTvAreNotDrawn) {
    TV_picture_line = 240;  // line 300 moves to 600
    feed(dvd_spu_packs(dvd_spu_unit(unit_at(0, 300, {"11", "11"})), 0x20, 0));
    TV_picture_line = 480;
    feed(dvd_spu_packs(dvd_spu_unit(unit_at(710, 478, {std::string(10, '1'), std::string(10, '1'),
                                                        std::string(10, '1'), std::string(10, '1')})),
                       0x20, 0));
    ASSERT_EQ(spu_save_index, 2);
    EXPECT_EQ(spu_data[0].first_line, 600);
    Show_DVD_Subtitle();
    Show_DVD_Subtitle();
    EXPECT_EQ(pixel(719, 478), WHITE);
    EXPECT_EQ(pixel(719, 479), WHITE);
    EXPECT_EQ(pixel(709, 478), 0u);
}

// A full ring: the 101st unit takes the oldest slot, whose bitmap was never shown.
TEST_F(DvdSubtitles, FullRingDropsTheOldest) {
    const std::string packs = dvd_spu_packs(dvd_spu_unit(unit_at(0, 0, {"1", "1"})), 0x20, 1234);
    for (int i = 0; i < SPU_RING; i++) feed(packs);
    // The save index has wrapped round to 0, the value it also has in an empty ring, so this
    // number alone does not tell full from empty.
    EXPECT_EQ(spu_save_index, 0);
    // Capturing starts after the ring is filled, so the message found can only come from the extra
    // unit.
    testing::internal::CaptureStdout();
    feed(packs);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("spu_save_index = 0 FULL???, PTS = 1234"), std::string::npos) << out;
    EXPECT_EQ(spu_save_index, 1);
    EXPECT_NE(spu_data[0].subtitle_data, nullptr);
}

// The stream list, labels, picture height and palette of the current cell's title set.
TEST_F(DvdSubtitles, StreamListFromTheIfo) {
    DvdIfoMaps m;
    // Stream numbers may have gaps. The ID is 0x20 plus the number, so stream 5 becomes 0x25
    // although it is fourth in the list.
    m.streams = {{0, "en"}, {1, "cu"}, {2, "xx"}, {5, ""}};
    // A palette entry packs Y, Cr and Cb from the high byte down. These are the same colours as in
    // the palette test, so the same RGB values are expected.
    m.palette[1] = 235 << 16 | 128 << 8 | 128;
    m.palette[2] = 235 << 16 | 240 << 8 | 128;
    m.vobus = {0};
    root.write("/mnt/cdrom/video_ts/vts_01_0.ifo", dvd_ifo_with_maps({{{{0, 1100}}}}, m));
    tmaps_index = 1;
    // A zeroed entry means title set 0, counted from zero, which is the set described by
    // vts_01_0.ifo.
    tmaps[0] = TMAP{};
    g_DVD_cur_cell = 0;
    strcpy(subtitle_Language[3], "keep");
    // A selection beyond the new list, which must fall back to the first stream.
    subtitle_no = 9;
    Get_SPUInfo();
    EXPECT_EQ(subtitle_count, 4);
    EXPECT_EQ(subtitle_no, 0);
    EXPECT_EQ(std::vector<uint8_t>(subtitle_ID, subtitle_ID + 4), (std::vector<uint8_t>{0x20, 0x21, 0x22, 0x25}));
    EXPECT_STREQ(subtitle_Language[0], "\xD3\xA2\xD3\xEF");  // the first two characters of its name
    EXPECT_STREQ(subtitle_Language[1], "\xB9\xC5\xBD\xCC");
    // The language table has no "xx", so the code itself serves as the label.
    EXPECT_STREQ(subtitle_Language[2], "xx");
    EXPECT_STREQ(subtitle_Language[3], "keep") << "no language code: left as it was";
    EXPECT_EQ(TV_picture_line, 576);
    EXPECT_EQ(std::vector<uint8_t>(Subpicture_Palette[1], Subpicture_Palette[1] + 3), (std::vector<uint8_t>{255, 255, 254}));
    EXPECT_EQ(std::vector<uint8_t>(Subpicture_Palette[2], Subpicture_Palette[2] + 3), (std::vector<uint8_t>{255, 163, 254}));

    m.streams.assign(40, {0, ""});  // more than a title set may list
    root.write("/mnt/cdrom/video_ts/vts_01_0.ifo", dvd_ifo_with_maps({{{{0, 1100}}}}, m));
    // A count that is too large empties the list; it is not cut down to the permitted number.
    Get_SPUInfo();
    EXPECT_EQ(subtitle_count, 0);
    root.write("/mnt/cdrom/video_ts/vts_01_0.ifo", std::string(600, '\0'));
    // The previous call already left 0, so a nonzero count is needed to show that the short file
    // resets it.
    subtitle_count = 3;
    Get_SPUInfo();
    EXPECT_EQ(subtitle_count, 0) << "a short IFO lists no streams";
}

// The language table: the telling rows, and codes in order.
TEST(DvdLanguages, Table) {
    struct Case {
        const char* code;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"en", "英语", "English"}, {"zh", "中文", "Chinese"},       {"in", "印尼语", "Indonesian"},
        {"id", "印尼语", "Indonesian"}, {"to", "汤加语 (汤加岛)", "Tonga"}, {"cu", "古教會斯拉夫語", "Old Church Slavonic"},
    };
    for (const Case& c : cases) {
        const LanguageSymbol* l = dvd_language(c.code[0], c.code[1]);
        // An unknown code yields a null pointer, so this has to stop the test before the names are
        // read.
        ASSERT_NE(l, nullptr) << c.code;
        EXPECT_STREQ(l->ChineseName, c.chinese) << c.code;
        EXPECT_STREQ(l->EnglishName, c.english) << c.code;
    }
    EXPECT_EQ(dvd_language('x', 'x'), nullptr);
    // Only the presence of these codes is checked, not their names.
    for (const char* code : {"aa", "kv", "mo", "sh", "za"}) EXPECT_NE(dvd_language(code[0], code[1]), nullptr) << code;
}
}  // namespace
