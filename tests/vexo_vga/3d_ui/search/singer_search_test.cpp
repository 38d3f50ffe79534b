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
        refusal_yellow = -1;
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

    // The refusal's line under the panel's text box, ten bytes of 16 pixels, and the yellow
    // pixels it holds while the refusal waits out its 500 ms.
    static Rect refusal_line() { return Rect{search.select_c.x, search.select_c.y + 32, 160, 32}; }
    static inline int refusal_yellow = -1;
    static void watch_refusal(uint64_t us) {
        if (us == 500 * 1000) refusal_yellow = count_near(refusal_line(), true);
        compose_singers(us);
    }
    static bool published(const Rect& want) {
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_VGA && r.output_rect.x == want.x &&
                r.output_rect.y == want.y && r.output_rect.width == want.w && r.output_rect.height == want.h)
                return true;
        return false;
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

// An empty singer list offers every first letter; the one taken leaves no singer: the notice in
// yellow under the text box for 500 ms, then the text as it was.
TEST_F(SingerSearch, ALetterThatLeavesNoSingerIsShownAndTakenBack) {
    use_singers(0);
    open_page();
    ASSERT_EQ(VGA_SingerListCount, 0);
    tab(0);
    ASSERT_TRUE(open());
    ASSERT_EQ(g_spare_mask_bit, 0);
    plat_clock_set_sleep_hook(watch_refusal);
    plat_graphics2d_record(true);
    const uint64_t before = plat_clock_ms();
    letter('q');
    EXPECT_GE(plat_clock_ms() - before, 500u);
    EXPECT_GT(refusal_yellow, 50);
    const Rect line = refusal_line();
    EXPECT_TRUE(published(Rect{line.x, line.y, 300, 32}));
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

    plat_clock_set_sleep_hook(watch_refusal);
    write({"大"});
    EXPECT_GT(refusal_yellow, 50);
    EXPECT_STREQ(g_VGA_Spare_Input, "S");
    EXPECT_EQ(VGA_SingerListCount, 35);
}
}  // namespace
