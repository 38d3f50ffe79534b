// The common function bar of the classic skin: its hit test over the buttons, the video window
// and the preview window with its drag, and its actions with their guards.
#include "others_rig.h"
#include "platform/display/nexus_video_window.h"

namespace {
// Drives the bar's mouse handler and its action handler separately: hit() checks what a point
// selects, while the action tests choose an item directly. Both work on globals, so the fixture
// sets them before a test and puts back those that could disturb the next one.
class CommonBar : public OthersRig {
protected:
    void SetUp() override {
        OthersRig::SetUp();
        g_pip_status = 0;
        g_pip_mode_back = 0;
        g_proc_preview_flag = 0;
        g_preview_x = 500;
        g_preview_y = 100;
        g_align = 0;
        g_preview_tipx = g_preview_tipy = 0;
        g_save_mousex = g_save_mousey = -1;
        g_preview_slide_flag = 0;
        // Serves as a marker: a page item that is refused must leave it at 1.
        g_singer_reverse_search_flag = 1;
    }
    void TearDown() override {
        g_vga_preview_flag = 0;
        g_preview_slide_flag = 0;
        g_save_mousex = g_save_mousey = -1;
        g_pip_status = 0;
        // One test opens the full-screen window, which has to be closed before the base fixture
        // takes its own set-up down.
        vga_close_full_screen_window();
        OthersRig::TearDown();
    }
    static void hit(int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        // The results are cleared first, so that a miss reads as range 0 and index -1 and not as
        // the previous hit.
        g_item_range = g_chang_mouse_flag = g_slide_area_flag = 0;
        g_item_index = -1;
        Vexo_Proc_Common_Mouse();
    }
    // The state of a preview playing over a list, used by the drag and the guard tests. For the
    // window to be hit, the hit table below needs only g_vga_preview_flag at 3.
    static void preview_plays() {
        g_vga_preview_flag = 3;
        g_vga_picture_index = 3;
    }
};

TEST_F(CommonBar, HitTestTable) {
    // The row holds left, top, right and bottom in that order. The borders don't belong to the
    // button, hence the misses at exactly b3[0] and b3[3].
    const short* b3 = VGA_FunctionButtons1[3];
    struct Case {
        const char* what;
        bool preview;
        int x, y;
        int range, index;
    } const cases[] = {
        {"inside button 3", false, b3[0] + 5, b3[1] + 5, 3, 3},
        {"on its left edge", false, b3[0], b3[1] + 5, 0, -1},
        {"on its bottom edge", false, b3[0] + 5, b3[3], 0, -1},
        {"the video window", false, 600, 150, 3, 10},
        {"the video window's edge", false, 425, 150, 0, -1},
        {"video and preview window: the later test wins", true, 600, 150, 3, 11},
        {"the preview window alone", true, 850, 300, 3, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_vga_preview_flag = c.preview ? 3 : 0;
        hit(c.x, c.y);
        EXPECT_EQ(g_item_range, c.range);
        EXPECT_EQ(g_item_index, c.index);
        EXPECT_EQ(g_chang_mouse_flag, c.range == 3 ? 1 : 0);
    }
    g_vga_preview_flag = 0;
    g_pip_status = 2;  // the video fills the screen: its window claims nothing
    hit(600, 150);
    EXPECT_EQ(g_item_range, 0);
}

TEST_F(CommonBar, APressRestartsAButtonAnimationThatIsNearlyOver) {
    const short* b = VGA_FunctionButtons1[4];
    // Counters below 5 go back to 11, while 5 and above are left alone, so a button pressed again
    // early in its animation doesn't jump.
    for (const auto& [before, after] : {std::pair<short, short>{3, 11}, {4, 11}, {5, 5}, {9, 9}}) {
        g_mouse_effect[4] = before;
        hit(b[0] + 10, b[1] + 10);
        EXPECT_EQ(g_mouse_effect[4], after) << before;
    }
}

TEST_F(CommonBar, PreviewWindowFollowsADragWithinTheScreen) {
    preview_plays();
    // The window's corner is the finger minus the grip offset, kept on the screen: at (617, 150)
    // it's 617 - 100 = 517 and 150 - 50 = 100. At (20, 20) it would be -80 and -30, and both stop
    // at 4. At x 1270 it would be 1170 and stops at 876. A move of up to 16 pixels on either axis
    // counts as no drag.
    struct Case {
        const char* what;
        int to_x, to_y;  // reached in steps of at most 30 pixels from the press at (600, 150)
        int x, y;
    } const cases[] = {
        {"far right", 1270, 150, 876, 100}, {"down (above the bar)", 600, 600, 500, 491}, {"up and left", 20, 20, 4, 4},
        {"16 px: stays", 616, 166, 500, 100}, {"17 px: follows", 617, 150, 517, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_preview_x = 500;
        g_preview_y = 100;
        g_save_mousex = 600;
        g_save_mousey = 150;
        // The grip offset is the press minus the corner: 600 - 500 and 150 - 100.
        g_preview_offsetx = 100;
        g_preview_offsety = 50;
        g_preview_slide_flag = 0;
        int x = 600, y = 150;
        // Short steps keep the finger on the window while it follows; one long jump would land
        // outside it, and the drag would lose its item.
        while (x != c.to_x || y != c.to_y) {
            x += std::clamp(c.to_x - x, -30, 30);
            y += std::clamp(c.to_y - y, -30, 30);
            hit(x, y);
            ASSERT_EQ(g_item_index, 11) << x << "," << y;
        }
        EXPECT_EQ(g_preview_x, c.x);
        EXPECT_EQ(g_preview_y, c.y);
        EXPECT_EQ(g_preview_slide_flag, c.x != 500 || c.y != 100 ? 1 : 0);
    }
}

TEST_F(CommonBar, PlayerButtonsPostRemoteKeysWhateverShows) {
    // Item and key tables run in parallel: item 0 posts 27, item 9 posts 2. Unlike the page items,
    // these aren't held back by a preview.
    const int items[7] = {0, 1, 2, 3, 4, 8, 9};
    const uint8_t keys[7] = {27, 89, 25, 98, 24, 3, 2};
    for (bool preview : {false, true}) {
        g_vga_preview_flag = preview ? 3 : 0;
        for (int i = 0; i < 7; i++) {
            // Cleared before each press so that the key of the previous item can't pass for this
            // one.
            Box_IR = 0;
            bar(items[i]);
            EXPECT_EQ(Box_IR, keys[i]) << "item " << items[i] << (preview ? " over a preview" : "");
        }
    }
    Box_IR = 0;
    g_item_range = 1;  // another range: not the bar's
    g_item_index = 0;
    Vexo_Proc_Common();
    EXPECT_EQ(Box_IR, 0);
}

TEST_F(CommonBar, VideoItemFillsTheScreenOnce) {
    open_touch_display();
    g_pip_status = 1;
    bar(10);
    EXPECT_EQ(g_pip_status, 2);
    EXPECT_EQ(g_pip_mode_back, 1);
    NEXUS_VideoWindowSettings ws;
    ASSERT_NE(g_window_VGA_Preview, nullptr);
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &ws);
    EXPECT_EQ(ws.position.width, 1280);
    EXPECT_EQ(ws.position.height, 720);
    bar(10);  // already full screen: nothing
    // Still the status from before the first press. Had the second press run through, the
    // full-screen status 2 would have been saved as the one to return to.
    EXPECT_EQ(g_pip_mode_back, 1);
}

// Items 5, 6, 7 and 10 wait while a preview plays over a list, a character is being written or
// the member-number pop-up is open; and 5 and 7 do nothing on their own page.
TEST_F(CommonBar, PageItemsDoNothingWhenGuardedOrOnTheirOwnPage) {
    struct Guard {
        const char* what;
        void (*set)();
    } const guards[] = {
        {"preview over a list", [] { preview_plays(); }},
        {"handwriting", [] { g_DataIndex = 2; }},
        {"member number", [] { g_registration_mode = 1; }},
    };
    for (const Guard& g : guards) {
        SCOPED_TRACE(g.what);
        g.set();
        for (int item : {5, 6, 7, 10}) bar(item);
        EXPECT_EQ(g_other_pop_flag, 0);
        EXPECT_EQ(g_pip_status, 0);
        EXPECT_EQ(g_singer_reverse_search_flag, 1);
        EXPECT_EQ(VEXO_CUR_PROC, others::page_action);
        // Each guard is lifted before the next is set, which shows that any one of them is enough
        // by itself.
        g_vga_preview_flag = 0;
        g_DataIndex = 0;
        g_registration_mode = 0;
    }
    VEXO_ESC_PROC = nullptr;  // the main page
    bar(7);
    EXPECT_EQ(g_singer_reverse_search_flag, 1);
    // Item 5 leads to this very page, so it must leave the marker at 1.
    VEXO_CUR_PROC = Vexo_VGA_Proc_Inquery;  // the ordered-songs page
    bar(5);
    EXPECT_EQ(g_singer_reverse_search_flag, 1);
}
}  // namespace
