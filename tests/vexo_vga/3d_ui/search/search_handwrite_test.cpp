// Handwriting on the search panel: when the character is recognised, what the candidates do to
// the typed text, the refusal of a character that empties the list, the text limits, and the
// real recogniser on a written character.
#include "tests/vexo_vga/3d_ui/search/search_rig.h"

#include "handwrite/drawn_characters.h"

#include "gl/render_mode.h"
#include "handwrite/handwrite_data.h"
#include "platform/display/plat_png.h"

namespace {
using search_rig::code;

const std::vector<SongSpec> kSongs = {
    {.no = "H1", .name = "爱情"},  {.no = "H2", .name = "爱 白云"}, {.no = "H3", .name = "爱 大地"},
    {.no = "H4", .name = "白云"},  {.no = "H5", .name = "大海"},    {.no = "H6", .name = "A1"},
    {.no = "H7", .name = "AAAAAAAAAAAAAAAAAAAA"},
};

class SearchHandwrite : public SearchRig {
protected:
    void SetUp() override {
        SearchRig::SetUp();
        open_page(kSongs);
        tab(2);
        ASSERT_TRUE(open());
        settle();
    }
    // Passes without touch until the page's repaint is done.
    static void settle() {
        for (int i = 0; i < 3; i++) pass();
    }
    // A pass of the skin's frame: the handler, then the list's repaint step (with the report
    // still standing, as the dispatcher has it).
    static void pass(int code = 0, int x = 1240, int y = 670) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = code;
        VEXO_CUR_PROC_MOUSE();
        vexo_songlist_proc();
        g_msflag = 0;
    }
    // A stroke on the pad from (x0, y0) to (x1, y1) in steps, then the pen lifted.
    static void stroke(int x0, int y0, int x1, int y1, int steps = 8) {
        mdata[0] = 9;
        for (int i = 0; i <= steps; i++) pass(9, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        mdata[0] = 8;
        pass(8, x1, y1);
    }
    static void answer(std::vector<const char*> glyphs) {
        search_rig::answer.clear();
        for (const char* g : glyphs) search_rig::answer.push_back(code(g));
    }
    // Writes a character the recogniser answers with these candidates.
    static void write(std::vector<const char*> glyphs) {
        answer(std::move(glyphs));
        stroke(500, 450, 700, 600);
        plat_clock_advance_us(1001 * 1000);
        settle();
    }
    static void cell(int i) {  // candidate cell i (1 to 8)
        pass(9, search_key_rect(4 + i).x + 10, search_key_rect(4 + i).y + 10);
        pass(8, search_key_rect(4 + i).x + 10, search_key_rect(4 + i).y + 10);
        settle();
    }
    static void button(int k) {  // 2 space, 3 delete, 4 clear
        key(k);
        settle();
    }
    // The refused character's words stand as the page's tip over the page drawn again: the
    // tip's text 12 pixels a byte, yellow on the screen.
    static bool tip_says(const char* text) {
        if (g_time_out_3th < 0 || g_tip_rect_3th.w != 12 * (int)strlen(text)) return false;
        const Rect& r = g_tip_rect_3th;
        int yellow = 0;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) {
                const uint32_t p = at_screen(x, y);
                yellow += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) < 0x40;
            }
        return yellow > 50;
    }
    static void key(int k) {
        const Rect r = search_key_rect(k);
        pass(9, r.x + r.w / 2, r.y + r.h / 2);
        pass(8, r.x + r.w / 2, r.y + r.h / 2);
    }
};

TEST_F(SearchHandwrite, TheCharacterIsRecognisedAfterMoreThanASecondWithoutThePen) {
    answer({"爱", "白", "大"});
    stroke(500, 450, 700, 600);
    EXPECT_GT(g_DataIndex, 0);
    plat_clock_advance_us(1000 * 1000);
    pass();
    EXPECT_TRUE(search_rig::calls.empty());
    plat_clock_advance_us(1000);
    pass();
    EXPECT_EQ(search_rig::calls, (std::vector<std::string>{"start 1", "recognize 4583", "end"}));
    EXPECT_EQ(search_rig::dictionary, g_hand_lib_buffer);
    EXPECT_EQ(g_DataIndex, 0);
    EXPECT_STREQ(g_VGA_Spare_Input, "爱");
    EXPECT_EQ(VGA_SongListCount, 3);
    EXPECT_EQ(g_handwrite_words_count, 3);
}

TEST_F(SearchHandwrite, StrokesUnderASecondApartMakeOneCharacter) {
    answer({"大"});
    stroke(450, 500, 800, 500);
    plat_clock_advance_us(900 * 1000);
    pass();
    stroke(620, 440, 500, 620);
    plat_clock_advance_us(900 * 1000);
    pass();
    EXPECT_TRUE(search_rig::calls.empty());
    plat_clock_advance_us(101 * 1000);
    pass();
    EXPECT_EQ(search_rig::calls.size(), 3u);
    EXPECT_STREQ(g_VGA_Spare_Input, "大");
}

TEST_F(SearchHandwrite, AFullPointListIsRecognisedInTheNextPassWithoutTouch) {
    answer({"大"});
    stroke(450, 500, 800, 500);
    g_DataIndex = HAND_DATA_LIMIT;
    pass(9, 600, 500);  // still touching: the pad keeps the pen
    EXPECT_TRUE(search_rig::calls.empty());
    pass();
    EXPECT_EQ(search_rig::calls.size(), 3u);
}

TEST_F(SearchHandwrite, CandidatesReplaceTheAppendedCharacter) {
    write({"爱", "白", "大", "好", "\xA3\xC1", "云"});
    ASSERT_STREQ(g_VGA_Spare_Input, "爱");
    cell(3);
    EXPECT_STREQ(g_VGA_Spare_Input, "大");
    cell(2);
    EXPECT_STREQ(g_VGA_Spare_Input, "白");
    cell(5);  // full-width A becomes ASCII
    EXPECT_STREQ(g_VGA_Spare_Input, "A");
    cell(7);  // beyond the six candidates: nothing
    EXPECT_STREQ(g_VGA_Spare_Input, "A");
    button(3);
    EXPECT_STREQ(g_VGA_Spare_Input, "");
}

TEST_F(SearchHandwrite, ASpaceStaysAndOnlyTheNewCharacterIsReplaced) {
    write({"爱"});
    button(2);
    ASSERT_STREQ(g_VGA_Spare_Input, "爱 ");
    write({"白", "大"});
    EXPECT_STREQ(g_VGA_Spare_Input, "爱 白");
    cell(2);
    EXPECT_STREQ(g_VGA_Spare_Input, "爱 大");
    button(3);  // delete: one two-byte character
    EXPECT_STREQ(g_VGA_Spare_Input, "爱 ");
}

TEST_F(SearchHandwrite, ButtonsWaitForACandidate) {
    strcpy(g_VGA_Spare_Input, "爱");
    for (int k : {2, 3, 4}) button(k);
    EXPECT_STREQ(g_VGA_Spare_Input, "爱");
    write({});  // the recogniser found nothing
    for (int k : {2, 3, 4}) button(k);
    EXPECT_STREQ(g_VGA_Spare_Input, "爱");
}

// A refused character: the text as it was, and the classic pad's words in the UI language, in
// place of the words a refusal before them left.
TEST_F(SearchHandwrite, ACharacterThatEmptiesTheListIsRefusedAndTheNextCandidateAppended) {
    const struct {
        char language;
        const char* words;
    } cases[] = {{'0', "没有以此字开头的歌曲"}, {'1', "沒有以此字開頭的歌曲"}, {'2', "No matching song"}};
    g_time_out_3th = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        g_SetupData.Language = c.language;
        g_Language_Index = c.language - '0';
        button(4);  // clear
        write({"爱"});
        write({"无", "情"});
        EXPECT_STREQ(g_VGA_Spare_Input, "爱");
        EXPECT_TRUE(tip_says(c.words));
        snapshot((std::string("search_handwrite_refused_") + c.language + ".png").c_str());
        cell(2);
        EXPECT_STREQ(g_VGA_Spare_Input, "爱情");
    }
    g_SetupData.Language = '0';
    g_Language_Index = 0;
}

TEST_F(SearchHandwrite, TextLimits) {
    struct Case {
        void (*page)(void);
        int before;  // 'A' bytes typed
        bool space;  // then a space
        int xmode;
        int after;  // bytes
    } const cases[] = {
        {VGA_3th_Search_proc, 17, false, 3, 18},              {VGA_3th_Search_proc, 18, false, 3, 18},
        {VGA_3th_Super_Search_input_proc, 16, false, 3, 16},  {VGA_3th_Super_Search_input_proc, 16, false, 5, 16},
        {VGA_3th_Super_Search_input_proc, 15, true, 5, 17},
    };
    answer({"\xA3\xC1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << (c.space ? "+space" : "") << " xmode " << c.xmode);
        g_wResult[0] = code("\xA3\xC1");
        g_handwrite_words_count = 1;
        WordClearFlag = 0;
        VEXO_CUR_PROC_MOUSE = c.page;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Spare_Input, 'A', (size_t)c.before);
        if (c.space) strcat(g_VGA_Spare_Input, " ");
        VGA_3th_Search_shouxie_input(c.xmode);
        EXPECT_EQ((int)strlen(g_VGA_Spare_Input), c.after);
    }
    VEXO_CUR_PROC_MOUSE = VGA_3th_Search_proc;
}

TEST_F(SearchHandwrite, TheRealRecogniserOnAWrittenCharacter) {
    g_handwrite_recogniser = panel.saved_recogniser;
    // 大: the cross stroke, the left-falling stroke through it, the right-falling one.
    stroke(470, 480, 810, 480, 16);
    stroke(640, 420, 480, 630, 16);
    stroke(650, 490, 820, 630, 16);
    update_disp(0, 0, 1280, 720);
    snapshot("search-handwrite-inked.png");
    plat_clock_advance_us(1001 * 1000);
    pass();
    ASSERT_GT(g_handwrite_words_count, 0);
    EXPECT_EQ(g_wResult[0], code("大"));
    EXPECT_STREQ(g_VGA_Spare_Input, "大");
    settle();
    update_disp(0, 0, 1280, 720);
    snapshot("search-handwrite-candidates.png");
}
}  // namespace

namespace {
// The hand-drawn set written on the panel's pad with a finger, touch report by touch report,
// and recognised by the real recogniser once the finger has rested.
class SearchHandwriting : public SearchHandwrite {
protected:
    void SetUp() override {
        SearchHandwrite::SetUp();
        g_handwrite_recogniser = panel.saved_recogniser;
    }
    static std::vector<uint16_t> candidates(const char* writing, int writer) {
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        for (const DrawnTouch& t : drawn_touches(writing, drawn_place(hand_x1, hand_y1, hand_x2, hand_y2, writer))) {
            const int event = t.kind == DrawnTouch::kRelease ? 8 : 9;
            mdata[0] = (uint8_t)event;
            pass(event, t.x, t.y);
        }
        plat_clock_advance_us(1001 * 1000);
        pass();
        std::vector<uint16_t> got(g_wResult, g_wResult + g_handwrite_words_count);
        settle();
        return got;
    }
};

TEST_F(SearchHandwriting, TheDrawnSetComesFirstAndAmongTheEightShown) {
    drawn_expect_rates(candidates, 8, "3-D panel");
}

TEST_F(SearchHandwriting, OneAndTwoStrokeCharactersComeFirst) {
    drawn_expect_simple_first(candidates);
}
}  // namespace
