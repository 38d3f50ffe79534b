#include "handwrite/drawn_characters.h"
#include "vexo_vga/classic/keypad_fixture.h"

namespace {
class ClassicPad : public Keypad {
protected:
    void SetUp() override {
        Keypad::SetUp();
        open(0);
        g_slide_flag = -1;
    }
    static void pen(int x, int y, bool down = true) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        mdata[0] = down ? 9 : 8;
        Vexo_VGA_Proc_Handwrite_Mouse();
    }
    static void lift() {
        if (g_stroke_flag == 1) g_stroke_flag = 2;  // what the dispatcher does on every release
    }
    static std::vector<int16_t> recorded() { return std::vector<int16_t>(g_HandDataStart, g_HandDataStart + g_DataIndex); }
    static void wait_ms(int ms) { plat_clock_advance_us((uint64_t)ms * 1000); }
    // The finger's reports as the dispatcher hands them to the pad: held for the press and the
    // moves; the release turns a stroke being drawn into a broken one.
    static void write(const std::vector<DrawnTouch>& touches) {
        for (const DrawnTouch& t : touches) {
            pen(t.x, t.y, t.kind != DrawnTouch::kRelease);
            if (t.kind == DrawnTouch::kRelease) lift();
        }
    }
};

TEST_F(ClassicPad, StrokesAreRecordedInsideThePadWithBreaksBetweenThem) {
    pen(883, 400);
    EXPECT_TRUE(recorded().empty()) << "4 pixels inside the edge";
    pen(900, 400);
    pen(910, 400);
    lift();
    pen(920, 420);
    pen(860, 420);  // slid off the pad
    pen(905, 430);
    pen(950, 450, false);
    EXPECT_EQ(recorded(), (std::vector<int16_t>{900, 400, 910, 400, -1, 0, 920, 420, -1, 0, 905, 430}));
    EXPECT_EQ(oldx, 950);
    EXPECT_EQ(oldy, 450);
}

TEST_F(ClassicPad, ASegmentIsDrawnAsFourPixelSquaresIntoTheBackBuffer) {
    const auto before = block(g_surface_tbuf, 890, 390, 40, 20);
    pen(900, 400);
    pen(910, 400);
    const auto after = block(g_surface_tbuf, 890, 390, 40, 20);
    int changed = 0;
    for (int j = 0; j < 20; j++)
        for (int i = 0; i < 40; i++) {
            const bool inked = 900 <= 890 + i && 890 + i <= 913 && 400 <= 390 + j && 390 + j <= 403;
            const size_t at = (size_t)j * 40 + i;
            if (before[at] != after[at]) changed++;
            EXPECT_EQ(after[at] == 0xFFFFFFFFu, inked) << 890 + i << "," << 390 + j;
        }
    EXPECT_EQ(changed, 56);
    EXPECT_EQ(block(g_surface_VGA, 900, 400, 10, 4), block(g_surface_tbuf, 900, 400, 10, 4)) << "published";
}

TEST_F(ClassicPad, ACharacterIsRecognisedAfterAPauseOfMoreThanOneSecond) {
    keypad::answer = {keypad::code("大"), keypad::code("犬")};
    const auto clean = block(g_surface_tbuf, 879, 358, 385, 227);
    pen(900, 400);
    pen(950, 400);
    wait_ms(1000);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(keypad::recognitions, 0);
    wait_ms(1);
    Vexo_Check_HandWrite_Time();
    ASSERT_EQ(keypad::recognitions, 1);
    EXPECT_EQ(keypad::points, (std::vector<int16_t>{900, 400, 950, 400, -1, 0, -1, -1}));
    EXPECT_EQ(g_DataIndex, 0);
    EXPECT_EQ(g_handwrite_words_count, 2);
    EXPECT_EQ(typed(), "大");
    EXPECT_EQ(block(g_surface_tbuf, 879, 358, 385, 227), clean) << "the pad is clear again";
}

TEST_F(ClassicPad, AFullPointListStillDrawsAndIsRecognisedAtOnce) {
    keypad::answer = {keypad::code("大")};
    pen(900, 400);
    g_DataIndex = HAND_DATA_LIMIT;
    pen(1000, 500);
    EXPECT_EQ(g_DataIndex, HAND_DATA_LIMIT);
    EXPECT_EQ(back()[500 * 1280 + 1000], 0xFFFFFFFFu);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(keypad::recognitions, 1);
}

TEST_F(ClassicPad, NoCandidateTypesNothingAndShowsEmptyCells) {
    type("a");
    const auto strip = block(g_surface_tbuf, 930, 290, 280, 53);
    pen(900, 400);
    wait_ms(1001);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(keypad::recognitions, 1);
    EXPECT_EQ(typed(), "a");
    EXPECT_EQ(g_handwrite_words_count, 0);
    EXPECT_EQ(block(g_surface_tbuf, 930, 290, 280, 53), strip);
}

TEST_F(ClassicPad, NothingIsRecordedDuringAListSlide) {
    const auto before = block(g_surface_tbuf, 879, 358, 385, 227);
    g_slide_flag = 1;
    pen(900, 400);
    EXPECT_EQ(g_DataIndex, 0);
    EXPECT_EQ(block(g_surface_tbuf, 879, 358, 385, 227), before);
}

TEST_F(ClassicPad, ARecogniserCountOutsideZeroToTenIsKeptInside) {
    keypad::answer.assign(12, keypad::code("大"));
    pen(900, 400);
    wait_ms(1001);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(g_handwrite_words_count, 10);
}
}  // namespace

// A character that no song name starts with says so on the tip line, in the UI's language; the
// list alone would just go blank.
TEST_F(ClassicPad, ACharacterThatLeadsToNoSongSaysSo) {
    struct Case {
        const char* candidate;
        char language;
        const char* tip;  // nullptr: the tip line stays as it was
    };
    const Case cases[] = {{"大", '0', "没有以此字开头的歌曲"},
                          {"大", '1', "沒有以此字開頭的歌曲"},
                          {"大", '2', "No matching song"},
                          {"Ｓ", '0', nullptr}};  // the songs are named S0, S1, ...
    const char language = g_SetupData.Language;
    for (const Case& c : cases) {
        g_SetupData.Language = c.language;
        type("");
        keypad::answer = {keypad::code(c.candidate)};
        const auto before = block(g_surface_tbuf, g_tip_x, g_tip_y, 340, 32);
        const auto shown = tip_after([] {
            pen(900, 400);
            wait_ms(1001);
            Vexo_Check_HandWrite_Time();
        });
        // The text's light pixels in the tip's own columns (the blank list's page label begins at
        // x 432); the edges of the glyphs blend with what the renderer's work surface held before.
        const auto light = [](const std::vector<uint32_t>& line) {
            std::vector<bool> out;
            for (int y = 0; y < 32; y++)
                for (int x = 0; x < 320; x++) out.push_back((line[(size_t)y * 340 + x] & 0xC0C000) == 0xC0C000);
            return out;
        };
        if (c.tip != nullptr) {
            EXPECT_EQ(VGA_SongListCount, 0);
            const std::vector<bool> got = light(shown), want = light(tip_of(c.tip));
            int differ = 0, lit = 0;
            for (size_t k = 0; k < got.size(); k++) differ += got[k] != want[k], lit += want[k];
            EXPECT_GT(lit, 200) << c.candidate << " " << c.language;
            EXPECT_LT(differ, lit / 20) << c.candidate << " " << c.language;
        } else {
            EXPECT_GT(VGA_SongListCount, 0);
            EXPECT_EQ(shown, before) << c.candidate;
        }
    }
    g_SetupData.Language = language;
    // The delete key takes the character back: the songs return and the tip goes with them.
    type("");
    keypad::answer = {keypad::code("大")};
    pen(900, 400);
    wait_ms(1001);
    Vexo_Check_HandWrite_Time();
    ASSERT_NE(g_tip_time_out, 0);
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(LIST_KEY_DELETE, g_current_search_type);
    EXPECT_EQ(typed(), "");
    EXPECT_GT(VGA_SongListCount, 0);
    EXPECT_EQ(g_tip_time_out, 0);
}

// The hand-drawn set written on the pad with a finger, touch report by touch report, and
// recognised by the real recogniser after the pause, as a guest on the song-name page does.
class ClassicPadWriting : public ClassicPad {
protected:
    void SetUp() override {
        ClassicPad::SetUp();
        g_handwrite_recogniser = saved_recogniser;
    }
    static std::vector<uint16_t> candidates(const char* writing, int writer) {
        type("");
        write(drawn_touches(writing, drawn_place(hand_x1, hand_y1, hand_x2, hand_y2, writer)));
        wait_ms(1001);
        Vexo_Check_HandWrite_Time();
        return std::vector<uint16_t>(g_wResult, g_wResult + g_handwrite_words_count);
    }
};

TEST_F(ClassicPadWriting, TheDrawnSetComesFirstAndAmongTheTenShown) {
    drawn_expect_rates(candidates, 10, "classic pad");
}

TEST_F(ClassicPadWriting, OneAndTwoStrokeCharactersComeFirst) {
    drawn_expect_simple_first(candidates);
}

// What the pad hands the recogniser is what the finger drew: every report of each stroke, the
// strokes apart.
TEST_F(ClassicPad, TheFingersStrokesReachTheRecogniserWhole) {
    for (const char* writing : {drawn_characters()[7].writers[0], drawn_characters()[38].writers[1]}) {
        const std::vector<DrawnTouch> touches = drawn_touches(writing, drawn_place(hand_x1, hand_y1, hand_x2, hand_y2, 0));
        write(touches);
        wait_ms(1001);
        Vexo_Check_HandWrite_Time();
        EXPECT_EQ(keypad::points, drawn_point_list(touches)) << writing;
    }
}
