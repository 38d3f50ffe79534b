// The handwritten blessing page over the service panel: each opening, the message count, the
// send with and without a message, the close spot, the buttons acting at the release, the
// candidate boxes, and a machine without the page picture.
#include <cstring>
#include <mutex>

#include "adv_rig.h"
#include "tv_ui/osd/play_strings.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/frame/strip_text.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace {
void panel_mouse(void) {}
void panel_init(int) {}

// Candidates "中", "文", "字", "Ａ" (full width) and "好", two GBK bytes each in text order.
void five_candidates() {
    const char* const glyphs[5] = {"中", "文", "字", "\xA3\xC1", "好"};
    for (int i = 0; i < 5; i++) memcpy(&g_wResult[i], glyphs[i], 2);
    g_handwrite_words_count = 5;
}

struct Blessing : AdvRig {
    void SetUp() override {
        AdvRig::SetUp();
        VEXO_CUR_INIT_PROC = shell_test_back;  // the page below the service panel
        popup_take_page(VGA_3th_FUWU_esc, panel_mouse, panel_init);
        g_hw_msg_show_count = 5;
        std::lock_guard<std::mutex> lock(g_play_string_mutex);
        g_current_play_string[0] = 0;
    }
    void TearDown() override {
        g_handwrite_words_count = 0;
        g_HWMsg_Input[0] = '\0';
        AdvRig::TearDown();
    }
    static void open() {
        VGA_3th_ChangJing_hangwrite();
        ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_CHANGJING_HW_proc);
    }
    static void press_release(int px, int py, int rx, int ry) {
        event(9, px, py);
        event(8, rx, ry);
    }
    static void button(int row) {
        const short* r = hw_msg_pos[row];
        tap(r[0] + r[2] / 2, r[1] + r[3] / 2);
    }
    static bool closed() { return VEXO_CUR_PROC_MOUSE == shell_test_page && hand_write_surface.surface == nullptr; }
};

TEST_F(Blessing, EveryOpeningClearsTheTextSetsTheCountToFiveAndPlacesThePad) {
    for (int opening = 0; opening < 2; opening++) {
        SCOPED_TRACE(opening);
        plat_graphics2d_record(true);
        open();
        EXPECT_EQ(g_hw_msg_show_count, 5);
        EXPECT_STREQ(g_HWMsg_Input, "");
        EXPECT_EQ(std::vector<int>({hand_x1, hand_y1, hand_x2, hand_y2}), std::vector<int>({366, 360, 766, 577}));
        EXPECT_TRUE(blit_at(g_surface_tbuf, 836, 421, 32, 32));  // the count box
        EXPECT_TRUE(blit_at(g_surface_tbuf, 311, 100, 658, 521));
        button(8);
        strcpy(g_HWMsg_Input, "left over");
        event(9, 920, 120);  // close
        ASSERT_TRUE(closed());
        popup_take_page(VGA_3th_FUWU_esc, panel_mouse, panel_init);
    }
}

TEST_F(Blessing, TheCountStaysWithinOneAndTen) {
    struct Case {
        char start;
        int row;  // 7 down, 8 up
        char after;
    } const cases[] = {{1, 7, 1}, {2, 7, 1}, {10, 8, 10}, {9, 8, 10}, {5, 8, 6}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.start << " row " << c.row);
        g_hw_msg_show_count = c.start;
        plat_graphics2d_record(true);
        button(c.row);
        EXPECT_EQ(g_hw_msg_show_count, c.after);
        EXPECT_TRUE(blit_at(g_surface_tbuf, 836, 421, 32, 32));
    }
}

TEST_F(Blessing, SendingNothingShowsATipForHalfASecondAndLeavesTheMarquee) {
    open();
    plat_graphics2d_record(true);
    const uint64_t t0 = plat_clock_ms();
    button(4);
    EXPECT_GE(plat_clock_ms() - t0, 500u);
    const int w = 16 * (int)strlen("Input message!");
    EXPECT_TRUE(blit_at(g_surface_VGA, 636 - w / 2, 225, w, 32));
    EXPECT_EQ(at_screen(636, 240), at_back(636, 240));  // erased
    std::lock_guard<std::mutex> lock(g_play_string_mutex);
    EXPECT_NE(g_current_play_string[0], 3);
}

TEST_F(Blessing, SendingHandsTheMessageToTheStripWithItsCountAndKeepsIt) {
    open();
    strcpy(g_HWMsg_Input, "ab");
    g_hw_msg_show_count = 4;
    button(4);
    {
        std::lock_guard<std::mutex> lock(g_play_string_mutex);
        EXPECT_EQ(g_current_play_string[0], 3);
    }
    int repeats = 0;
    strip_build_text(&repeats);
    EXPECT_EQ(repeats + 1, 4);
    EXPECT_STREQ(g_HWMsg_Input, "ab");
}

TEST_F(Blessing, APressOnTheCloseSpotClosesThePageAndThePanelEdgesIncluded) {
    struct Case {
        int x, y;
        bool closes;
    } const cases[] = {{914, 109, true}, {941, 137, true}, {942, 137, false}, {913, 120, false}, {920, 108, false},
                       {920, 138, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        open();
        event(9, c.x, c.y);
        EXPECT_EQ(closed(), c.closes);
        if (!c.closes) {
            event(8, c.x, c.y);
            VGA_3th_FUWU_esc(0);
        }
        popup_take_page(VGA_3th_FUWU_esc, panel_mouse, panel_init);
    }
}

TEST_F(Blessing, TheReleaseActsOnTheButtonOrCandidateUnderIt) {
    struct Case {
        int px, py, rx, ry;
        const char* text;
    } const cases[] = {
        {553, 283, 421, 283, "ab "},    // press on delete, release on space
        {421, 283, 553, 283, "a"},      // the other way
        {560, 330, 560, 330, "a字"},    // candidate box 2 (551, 316) replaces the last character
        {600, 300, 584, 349, "a字"},    // its far corner, wherever the press was
        {560, 330, 585, 330, "ab"},     // between boxes 2 and 3
        {560, 330, 693, 283, ""},       // clear
    };
    open();
    five_candidates();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release at (" << c.rx << ", " << c.ry << ")");
        strcpy(g_HWMsg_Input, "ab");
        press_release(c.px, c.py, c.rx, c.ry);
        EXPECT_STREQ(g_HWMsg_Input, c.text);
    }
    g_handwrite_words_count = 0;  // nothing recognised yet: the buttons do nothing
    strcpy(g_HWMsg_Input, "ab");
    button(3);
    EXPECT_STREQ(g_HWMsg_Input, "ab");
}

TEST_F(Blessing, TheTextNeverGrowsPastFortyBytes) {
    struct Case {
        int before;  // 'x' bytes
        bool space;  // then a space
        int xmode;   // 3 appends the best candidate (中), 5 + i puts candidate i in place of the last
        int after;
        char last;
    } const cases[] = {
        {38, false, 3, 40, '\xD6'},  // 中 appended
        {39, false, 3, 39, 'x'},     // no room for two bytes
        {39, false, 5, 40, '\xD6'},  // 中 in place of the last x
        {40, false, 8, 40, 'A'},     // the full-width letter comes as one ASCII byte, in place
        {39, true, 8, 40, ' '},      // a trailing space stays; no room for the letter after it
        {40, false, 0, 40, 'x'},     // no room for a space
    };
    open();
    five_candidates();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " xmode " << c.xmode);
        memset(g_HWMsg_Input, 0, sizeof g_HWMsg_Input);
        memset(g_HWMsg_Input, 'x', (size_t)c.before);
        if (c.space) strcat(g_HWMsg_Input, " ");
        VGA_3th_Search_shouxie_input(c.xmode);
        EXPECT_EQ((int)strlen(g_HWMsg_Input), c.after);
        EXPECT_EQ(g_HWMsg_Input[strlen(g_HWMsg_Input) - (c.last == '\xD6' ? 2 : 1)], c.last);
    }
}

TEST_F(Blessing, WithoutThePagePictureTheHandlersStandAndTheCloseSpotCloses) {
    root.write("/mnt/vod_tolm/vexo/img_new/hw_msg/bg.raw", "");
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/hw_msg/bg.raw"));
    plat_graphics2d_record(true);
    open();
    EXPECT_EQ(VEXO_ESC_PROC, VGA_3th_FUWU_esc);
    EXPECT_FALSE(blit_at(g_surface_tbuf, 311, 100, 658, 521));
    EXPECT_FALSE(blit_at(g_surface_tbuf, 836, 421, 32, 32));
    EXPECT_EQ(at_back(640, 400), PAGE);
    event(9, 920, 120);
    EXPECT_TRUE(closed());
}

TEST_F(Blessing, ThePageWithCandidatesTextAndCount) {
    open();
    five_candidates();
    VGA_3th_Search_shouxie_disp(0);
    VGA_3th_Search_shouxie_input(3);
    VGA_3th_Search_shouxie_input(6);
    button(8);
    button(8);
    event(8, 560, 280);  // the pointer over the delete button
    EXPECT_STREQ(g_HWMsg_Input, "文");  // 文 took the place of 中
    update_disp(0, 0, 1280, 720);
    snapshot("blessing-page.png");
}
}  // namespace
