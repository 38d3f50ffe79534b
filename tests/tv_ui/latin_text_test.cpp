/*
 * Draws Latin strings into a TV surface in memory and checks at which pixels they begin and end.
 * The fixture writes fonts of solid cells with chosen widths, opens them and selects language '3',
 * so the place of each glyph can be computed in advance. The first tests cover measuring and
 * drawing, the later ones how Show_System_Message moves a text according to the open menu, the
 * list and the message given. Pixels stay on the surface until cleared, so tests that draw several
 * cases wipe it between them, and TearDown resets the globals they set.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "font_fixture.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/play_list.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;
constexpr uint32_t BODY = 0xFFFDFDFD;  // body level 127, white on black

// Latin fonts whose every glyph is a solid body cell with the width given for its byte.
struct LatinText : ::testing::Test {
    TestRoot root;
    TvPixels tv;
    // Bytes outside 'A' to 'z' keep width 0, digits and punctuation among them, so they add no
    // pixels to the strings below.
    uint8_t w32[256] = {}, w48[256] = {};
    void SetUp() override {
        for (int c = 'A'; c <= 'z'; c++) {
            // Gives 4 to 13 for the small font and 6 to 20 for the large one, all inside their 16
            // and 24 wide cells: 'A' (65) gets 9 and 11.
            w32[c] = (uint8_t)(4 + c % 10);
            w48[c] = (uint8_t)(6 + c % 15);
        }
        w32['W'] = 200;  // wider than the cell: cut to 16
        // The widths are copied into the files here, so they must be set before this, and a later
        // change to the arrays would not reach the renderer.
        write_fonts();
        Open_FNT();
        g_SetupData.Language = '3';
    }
    void TearDown() override {
        g_SetupData.Language = 0;
        TVMenu = 0;
        SetupPageFlag = 0;
        OrderSongCount = 0;
        g_audio_flag = 0;
        // These tables point at texts set by single tests; cleared, they can't match a message in
        // another one.
        std::fill(msg, msg + 43, nullptr);
        std::fill(SingerMenu, SingerMenu + 10, nullptr);
        // Widths of these made-up fonts must not carry over to tests with other font files.
        std::fill(g_Latin32_width, g_Latin32_width + 256, 0);
        std::fill(g_Latin48_width, g_Latin48_width + 256, 0);
    }
    void write_fonts() {
        std::vector<std::pair<uint64_t, std::string>> f32, f48;
        for (int c = 0; c < 256; c++) {
            std::string a = solid_cell(16, 32, 0x7F), b = solid_cell(24, 48, 0x7F);
            // The last byte of the cell's first row holds the width, index 15 in the small font
            // and 23 in the large one.
            a[15] = (char)w32[c];
            b[23] = (char)w48[c];
            f32.push_back({osd_font::latin_offset(32, (uint8_t)c), a});
            f48.push_back({osd_font::latin_offset(48, (uint8_t)c), b});
        }
        write_font(root, "/mnt/vod_tolm/font/fnt32latin.txt", 256 * 512, f32);
        write_font(root, "/mnt/vod_tolm/font/fnt48latin.txt", 256 * 1152, f48);
    }
    // First and one-past-last drawn column of row y.
    std::pair<int, int> span(int y) {
        // An empty row gives {-1, -1}. Gaps between glyphs stay inside the span, so it tells only
        // the outer ends.
        int first = -1, last = -1;
        for (int x = 0; x < 720; x++)
            if (tv.at(x, y)) {
                if (first < 0) first = x;
                last = x + 1;
            }
        return {first, last};
    }
};
}  // namespace

TEST_F(LatinText, StringLengthByUiLanguage) {
    struct Case {
        char language, f_mode;
        int width;
    };
    // Worked out, this is 11 + 11 + 10 + 5 = 37, and the large font's sum is 8 + 18 + 17 + 17 =
    // 60.
    const int latin32 = w32['M'] + w32['u'] + w32['t'] + w32['e'];
    const int latin48 = w48['M'] + w48['u'] + w48['t'] + w48['e'];
    // Languages '0' to '2' count a fixed half cell per character, 4 x 16 = 64 or 4 x 24 = 96. Only
    // '3' uses the fonts' widths, and '4' measures 0.
    for (Case c : {Case{'0', 0, 64}, Case{'1', 0, 64}, Case{'2', 0, 64}, Case{'2', 1, 96}, Case{'3', 0, latin32},
                   Case{'3', 1, latin48}, Case{'4', 0, 0}}) {
        g_SetupData.Language = c.language;
        EXPECT_EQ(Get_String_Length(c.f_mode, "Mute"), c.width) << c.language << (int)c.f_mode;
    }
    g_SetupData.Language = '3';
    // The space counts 8 although its width byte in the font is 0.
    EXPECT_EQ(Get_String_Length(0, "a b"), w32['a'] + 8 + w32['b']);
    EXPECT_EQ(Get_String_Length(0, "W"), 16);
}

TEST_F(LatinText, GlyphsAdvanceByTheirOwnWidths) {
    // With widths 9 and 12, A covers 100 to 108, b 109 to 120, the space 121 to 128 and W 129 to
    // 144.
    Show_Latin_Str(100, 10, WHITE, BLACK, "Ab W", 0, g_surface_TV);
    const int a = w32['A'], b = w32['b'];
    EXPECT_EQ(tv.at(100, 10), BODY);
    EXPECT_EQ(tv.at(100 + a - 1, 41), BODY);
    EXPECT_EQ(tv.at(100 + a, 41), BODY);  // b follows directly
    EXPECT_TRUE(tv.untouched(100 + a + b, 0, 100 + a + b + 8, 480));  // the space
    // W's width byte said 200: it is cut to the cell and the width byte is no pixel.
    EXPECT_EQ(span(11), (std::pair<int, int>{100, 100 + a + b + 8 + 16}));
    // Column 144 of the top row is where W's width byte sits, so it stays empty while the row
    // below is drawn. That is why the span above is taken on row 11.
    EXPECT_EQ(tv.at(100 + a + b + 8 + 15, 10), 0u);
    EXPECT_EQ(tv.at(100 + a + b + 8 + 15, 11), BODY);
}

TEST_F(LatinText, ZeroWidthGlyphsDrawNothingAndMissingFontsAreLogged) {
    Show_Latin_Str(10, 10, WHITE, BLACK, "\x01\x02\x03", 1, g_surface_TV);
    EXPECT_TRUE(tv.untouched(0, 0, 720, 480));
    // Catches stderr from here until finish, so both log lines end up in one string.
    CaptureFd err(2);
    Show_Latin_Str(10, 10, WHITE, BLACK, "A", 2, g_surface_TV);
    // The file goes after Open_FNT and after a draw in the same mode, and must still be missed, so
    // the draw can't rely on a handle kept from before.
    std::filesystem::remove(root.host("/mnt/vod_tolm/font/fnt48latin.txt"));
    Show_Latin_Str(10, 10, WHITE, BLACK, "A", 1, g_surface_TV);
    std::string log = err.finish();
    EXPECT_NE(log.find("font_fp == NULL, f_mode = 2"), std::string::npos);
    EXPECT_NE(log.find("font_fp == NULL, f_mode = 1"), std::string::npos);
    EXPECT_TRUE(tv.untouched(0, 0, 720, 480));
}

TEST_F(LatinText, TextPastTheSurfaceIsClipped) {
    // Each 'm' is 10 wide in the large font, so the text needs 2000 columns where 120 are left,
    // and its 48 rows pass the bottom after 20.
    std::string long_text(200, 'm');
    Show_Latin_Str(600, 460, WHITE, BLACK, long_text.c_str(), 1, g_surface_TV);
    EXPECT_EQ(tv.at(719, 479), BODY);
    EXPECT_EQ(tv.at(600, 460), BODY);
    // A pixel written past column 719 would land at the left of the next row, which this region
    // would show.
    EXPECT_TRUE(tv.untouched(0, 0, 600, 480));
}

TEST_F(LatinText, SystemMessageDrawsOnlyInTheLatinUi) {
    const char* text = "Hello";
    g_SetupData.Language = '0';
    Show_System_Message(100, 100, WHITE, BLACK, text, 0, __FILE__, __LINE__, __func__);
    EXPECT_TRUE(tv.untouched(0, 0, 720, 480));
    CaptureFd err(2);
    // Still in language '0': a null message is logged even where no text would be drawn.
    Show_System_Message(100, 100, WHITE, BLACK, nullptr, 0, __FILE__, __LINE__, __func__);
    EXPECT_NE(err.finish().find("ERROR!!! message"), std::string::npos);
    g_SetupData.Language = '3';
    Show_System_Message(100, 100, WHITE, BLACK, text, 0, __FILE__, __LINE__, __func__);
    EXPECT_EQ(span(100).first, 100);
}

TEST_F(LatinText, MenuTextsMoveToTheirLatinPlaces) {
    // The second character is a digit of width 0, so it names the row without changing what is
    // drawn.
    static const char* rows[10] = {"S0ab", "S1ab", "S2ab", "S3ab", "S4ab", "S5ab", "S6ab", "S7ab", "S8ab", "S9ab"};
    std::copy(rows, rows + 10, SingerMenu);
    struct Case {
        uint16_t menu;
        int setup_page;
        const char* message;
        int x, y;
        int to_x, to_y;
    };
    // Skipping two characters leaves "ab" for rows 5 and 9 alike, yet only row 5 moves, so the
    // match has to go by pointer and not by text. In menu 1, row 3 goes to y = 70 + 29 * 3 = 157.
    const Case cases[] = {
        {1, 0, SingerMenu[3], 90, 200, 140, 70 + 29 * 3},
        {1, 0, SingerMenu[3], 232, 200, 140, 70 + 29 * 3},
        {1, 0, SingerMenu[3], 100, 200, 100, 200},   // another column stays
        {1, 35, SingerMenu[2], 300, 200, 130, 200},  // the deletion tool's layout
        {1, 35, SingerMenu[6], 300, 200, 350, 200},
        {12, 0, SingerMenu[5] + 2, 300, 200, 64, 35},
        {12, 0, SingerMenu[9] + 2, 300, 200, 300, 200},  // rows 0 to 7 only
        {0, 0, SingerMenu[3], 90, 200, 90, 200},          // no singer menu open
    };
    for (const Case& c : cases) {
        std::fill(tv.px.begin(), tv.px.end(), 0);
        TVMenu = c.menu;
        SetupPageFlag = c.setup_page;
        Show_System_Message((uint16_t)c.x, (uint16_t)c.y, WHITE, BLACK, c.message, 0, __FILE__, __LINE__, __func__);
        // The cells are solid, so the text's top row already shows its left edge; a text that had
        // not moved up would leave this row empty and give -1.
        EXPECT_EQ(span(c.to_y).first, c.to_x) << c.menu << " " << c.message << " at " << c.x;
        EXPECT_NE(tv.at(c.to_x, c.to_y), 0u);
    }
}

TEST_F(LatinText, InformationStripPutsTheVocalTextEndingAt620) {
    static const char* tones[] = {"Male", "Female", "Either"};
    msg[3] = tones[0];
    msg[4] = tones[1];
    msg[5] = tones[2];
    msg[8] = "Key";
    msg[28] = "Org.";
    msg[29] = "Comp.";
    msg[30] = "Audio";
    TVMenu = 0;
    struct Case {
        uint16_t count;
        int audio;
        char tone;
        const char* tone_text;
        const char* vocal;
    };
    // An empty list ignores both the song's tone and the audio flag. With songs, tone 'M' or 'F'
    // picks its text and another value the third one, each cut to four characters, as in "Female"
    // to "Fema".
    const Case cases[] = {
        {0, 2, 'M', "Eith", "Org."},  // empty list
        {2, 2, 'M', "Male", "Comp."},
        {2, 1, 'F', "Fema", "Org."},
        {2, 4, 'x', "Eith", "Audio"},
    };
    for (const Case& c : cases) {
        std::fill(tv.px.begin(), tv.px.end(), 0);
        OrderSongCount = c.count;
        // The tone is read from the playing entry, so the point and the entry filled next must
        // agree.
        g_cur_point = 5;
        g_Play_List[5].SongTone = c.tone;
        g_audio_flag = c.audio;
        Show_System_Message(63, 32, WHITE, BLACK, msg[8], 0, __FILE__, __LINE__, __func__);
        std::string left = std::string("Key:") + c.tone_text;
        EXPECT_EQ(span(40).first, 63);
        // The end is one past the last drawn column, so 619 is the last one used. Row 40 lies
        // inside the cells, below the top row with its width bytes.
        EXPECT_EQ(span(40).second, 620) << c.vocal;
        // The left part ends where its measured width says, the vocal text starts where its own does.
        int left_end = 63 + Get_String_Length(0, left.c_str());
        EXPECT_NE(tv.at(left_end - 1, 40), 0u) << left;
        EXPECT_EQ(tv.at(left_end, 40), 0u) << left;
        // The vocal text is aligned to the right: "Audio" measures 9 + 11 + 4 + 9 + 5 = 38 and so
        // starts at 582.
        int vocal_start = 620 - Get_String_Length(0, c.vocal);
        EXPECT_EQ(tv.at(vocal_start - 1, 40), 0u) << c.vocal;
        EXPECT_NE(tv.at(vocal_start, 40), 0u) << c.vocal;
    }
}

TEST_F(LatinText, CentredNoticesAreMeasured) {
    msg[7] = "Wait";
    // W is cut to 16, so this is 16 + 11 + 9 + 10 = 46.
    const int w = Get_String_Length(0, msg[7]);
    Show_System_Message(60, 250, WHITE, BLACK, msg[7], 0, __FILE__, __LINE__, __func__);
    // Centred in the room of four 24-wide characters from x = 60: 60 + (96 - 46) / 2 = 85.
    EXPECT_EQ(span(250).first, 60 + (24 * 4 - w) / 2);
    std::fill(tv.px.begin(), tv.px.end(), 0);
    Show_System_Message(140, 150, WHITE, BLACK, msg[7], 0, __FILE__, __LINE__, __func__);
    // Here the room is 148 wide and begins at 130, not at the x passed in: 130 + (148 - 46) / 2 =
    // 181.
    EXPECT_EQ(span(150).first, 130 + (148 - w) / 2);
}
