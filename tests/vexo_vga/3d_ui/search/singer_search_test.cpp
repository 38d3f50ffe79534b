// The search panel over the singer list page: the tabs it takes there, letters that narrow the
// singers and grey the rest, a letter or a written character that leaves no singer (shown, then
// taken back), and the close that rebuilds the page's neighbours.
#include "tests/vexo_vga/3d_ui/search/search_rig.h"
#include "vexo_vga/3d_ui/browse/singer_list_rig.h"

#include "strings/vexo_all_strings.h"

namespace {
using search_rig::code;

class SingerSearch : public SingerListRig {
protected:
    search_rig::PanelPlace panel;

    void SetUp() override {
        SingerListRig::SetUp();
        panel.enter();
        g_DataIndex = g_stroke_flag = g_save_back = oldx = oldy = 0;
        g_handwrite_words_count = 0;
        WordClearFlag = 0;
        mdata[0] = 8;
        g_time_out_3th = -1;
        open_page();
    }
    void TearDown() override {
        if (open()) VGA_3th_Search_esc(0);
        plat_clock_set_sleep_hook(compose_singers);
        panel.leave();
        g_DataIndex = g_stroke_flag = g_save_back = g_handwrite_words_count = 0;
        WordClearFlag = 0;
        g_words_count = 0;
        search = {};
        SingerListRig::TearDown();
    }

    static bool open() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Search_proc; }
    // One frame of the skin with a pointer report: the open panel's handler or the singer page's,
    // then the list's repaint step.
    static void frame(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        VEXO_CUR_PROC_MOUSE();
        vexo_songlist_proc();
        g_msflag = 0;
    }
    static void tap_at(const Rect& r) {
        frame(9, r.x + r.w / 2, r.y + r.h / 2);
        frame(8, r.x + r.w / 2, r.y + r.h / 2);
    }
    static void tab(int i) { tap_at(search.search_c[i]); }
    static void letter(char c) { tap_at(search_key_rect(4 + c - 'a')); }
    static void settle() {
        for (int i = 0; i < 3; i++) frame(0, 1240, 670);
    }
    // A character written on the pad that the recogniser answers with these candidates.
    static void write(std::vector<const char*> glyphs) {
        search_rig::answer.clear();
        for (const char* g : glyphs) search_rig::answer.push_back(code(g));
        mdata[0] = 9;
        for (int i = 0; i <= 8; i++) frame(9, 500 + 25 * i, 450 + 18 * i);
        mdata[0] = 8;
        frame(8, 700, 594);
        plat_clock_advance_us(1001 * 1000);
        settle();
    }

    // The refusal as the page shows it once the page is drawn again: the tip's text (12 pixels a
    // byte at 24 pixels high) with the yellow pixels on the screen; 0 when no tip shows.
    static bool refusal_says(const char* text) {
        if (g_time_out_3th < 0 || g_tip_rect_3th.w != 12 * (int)strlen(text)) return false;
        int yellow = 0;
        const Rect& r = g_tip_rect_3th;
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) {
                const uint32_t p = at_screen(x, y);
                yellow += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) < 0x40;
            }
        return yellow > 50;
    }
    // The initials of the listed singers: how many begin with prefix.
    int listed_with(const std::string& prefix) const {
        int n = 0;
        for (int i = 0; i < (int)table.size(); i++) n += initials_of(i).rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(SingerSearch, TheWordCountTabTakesNoTouchAndLettersNarrowTheSingers) {
    ASSERT_EQ(VGA_SingerListCount, 36);
    tab(1);
    EXPECT_FALSE(open());
    press_flag = false;
    tab(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE_bak, VGA_3th_Singer_Proc);
    EXPECT_EQ(g_vga_navigation_flag, 2);
    letter('z');
    EXPECT_STREQ(g_VGA_Spare_Input, "z");
    EXPECT_EQ(VGA_SingerListCount, listed_with("z"));
    EXPECT_EQ(VGA_SingerCurrent_Page, 0);
    // Only the letters that follow a z in some singer's initials stay offered.
    EXPECT_EQ(g_spare_mask_bit, 1 << ('h' - 'a') | 1 << ('y' - 'a'));
    letter('w');
    EXPECT_STREQ(g_VGA_Spare_Input, "z");
    letter('h');
    EXPECT_STREQ(g_VGA_Spare_Input, "zh");
    EXPECT_EQ(VGA_SingerListCount, listed_with("zh"));
    EXPECT_EQ(g_spare_mask_bit, 1 << ('l' - 'a'));
    settle();
    update_disp(0, 0, 1280, 720);
    snapshot("search-singer-pinyin-zh.png");

    // A press outside the panel closes it; the page keeps its narrowed list and its text.
    frame(9, 20, 700);
    frame(8, 20, 700);
    EXPECT_FALSE(open());
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Singer_Proc);
    EXPECT_STREQ(g_VGA_Spare_Input, "zh");
    EXPECT_EQ(VGA_SingerListCount, listed_with("zh"));
}

// An empty singer list offers every first letter; the one taken leaves no singer: the text as
// it was, and the page's tip says why in yellow, over the page drawn again.
TEST_F(SingerSearch, ALetterThatLeavesNoSingerIsShownAndTakenBack) {
    use_singers(0);
    open_page();
    ASSERT_EQ(VGA_SingerListCount, 0);
    tab(0);
    ASSERT_TRUE(open());
    ASSERT_EQ(g_spare_mask_bit, 0);
    letter('q');
    settle();
    EXPECT_TRUE(refusal_says(msg[13]));
    EXPECT_STREQ(g_VGA_Spare_Input, "");
    EXPECT_EQ(VGA_SingerListCount, 0);
    EXPECT_TRUE(open());
    EXPECT_STREQ(msg[13], "无歌星资料");
}

// Handwriting on the singer page matches the names from their start: a written S keeps every
// singer named S..., a character no name begins with is refused as above and the text stays.
TEST_F(SingerSearch, AWrittenCharacterNarrowsTheSingersOrIsRefused) {
    tab(2);
    ASSERT_TRUE(open());
    EXPECT_EQ(g_vga_navigation_flag, 0);
    settle();
    write({"\xA3\xD3"});  // Ｓ, taken as the letter S
    EXPECT_STREQ(g_VGA_Spare_Input, "S");
    EXPECT_EQ(VGA_SingerListCount, 35);  // all but the singer whose name is all spaces
    update_disp(0, 0, 1280, 720);
    snapshot("search-singer-handwriting.png");

    write({"大"});
    EXPECT_TRUE(refusal_says(hand_no_singer_string[0]));
    EXPECT_STREQ(g_VGA_Spare_Input, "S");
    EXPECT_EQ(VGA_SingerListCount, 35);
}
}  // namespace
