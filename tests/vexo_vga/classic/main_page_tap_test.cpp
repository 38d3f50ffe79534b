// Taps on the main page's moving path items, served by the pointer dispatcher's passes under the
// manual clock: the item is found where the screen shows it, and a tap there opens its page
// however many steps of the animation the tap lasts.
#include <gtest/gtest.h>

#include "platform/peers/peer_panel.h"
#include "tests/vexo_vga/classic/find_pages_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int kPoints = 10, kLeft = 420, kSpacing = 55, kRow = 400;

// Every picture of item k one colour (its caption too), so the screen tells where it stands.
uint32_t item_colour(int k) { return 0xFF000000u | (uint32_t)(k + 1) << 16 | 0x40u; }

// The main page in its moving path mode (1) on a path of ten points 55 px apart along one row,
// inside the band the animation repaints: one step moves every item by almost half its hit area.
class MainPageTap : public FindPages {
protected:
    void SetUp() override {
        FindPages::SetUp();
        std::string path, pictures;
        for (int k = 0; k < kPoints; k++) {
            for (int v : {kLeft + kSpacing * k, kRow}) {
                path += (char)(v & 0xFF);
                path += (char)(v >> 8);
            }
        }
        for (int k = 0; k < 5; k++)
            for (int j = 0; j < 26; j++) pictures += solid_picture(250, 250, item_colour(k));
        root.write("/mnt/vod_tolm/vexo/img1/rotation/firstpath.bin", path);
        root.write("/mnt/vod_tolm/vexo/img1/rotation/First_pcx.png", pictures);
        g_basic_setting.VGA_First_index = 1;
        Vexo_Create_First(0);
        g_First_direction = 1;
        First_Pos_index = 0;
        // The dispatcher of a classic machine with an uncalibrated serial touch panel; its first
        // pass installs the main page's action, then the page's own handlers as its entry does.
        g_basic_setting.VGADemand = 1;
        g_basic_setting.peripheral_device = '1';
        g_basic_setting.VGA_BG_Video_flag = 0;
        Rs232_touch_type1 = Rs232_touch_type = 2;
        g_save_mousex = g_save_mousey = g_slide_area_flag_bak = -1;
        g_item_index_bak = g_item_range_bak = g_slide_flag = -1;
        g_mouse_release_flag = g_mouse_move_dist = g_page_bar_flag = g_preview_slide_flag = 0;
        DataX = DataY = 0xFFFF;
        DataFlag = DataFlag1 = DataFlag2 = 0;
        vga_pointer_reset_first_pass();
        g_time_mouse = g_time_mouse_auto_chang_to_fullscreen = 0;
        vexo_proc_mouse(0);
        VEXO_CUR_INIT_PROC = Vexo_VGA_Init_Main;
        VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Main_Mouse;
        ASSERT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Main);
        ASSERT_EQ(g_First_mode_index, 1);
    }
    void TearDown() override {
        g_basic_setting.VGA_First_index = 0;
        g_First_mode_index = 0;
        FindPages::TearDown();
    }

    // One pass of the dispatcher with a sample of the panel at (x, y), or with none.
    static void pass() { vexo_proc_mouse(0); }
    static void pass(int x, int y, bool release) {
        unsigned rx, ry;
        peer_touch_raw(x, y, &rx, &ry);
        DataX = (uint16_t)rx;
        DataY = (uint16_t)ry;
        DataFlag2 = release ? 0x84 : 0;
        vexo_proc_mouse(0);
    }
    // The middle of the box round item k's pixels on the screen; false when it shows nowhere.
    static bool shown_at(int k, int* x, int* y) {
        int l = 1280, t = 720, r = -1, b = -1;
        for (int py = 200; py < 600; py++)
            for (int px = 0; px < 1280; px++)
                if (screen()[(size_t)py * 1280 + px] == item_colour(k)) {
                    l = std::min(l, px), r = std::max(r, px);
                    t = std::min(t, py), b = std::max(b, py);
                }
        *x = (l + r) / 2;
        *y = (t + b) / 2;
        return r >= 0;
    }
};

TEST_F(MainPageTap, APressOnTheSingerItemAsDrawnOpensItsPageAStepLater) {
    pass();  // a frame of the moving path
    int x = 0, y = 0;
    ASSERT_TRUE(shown_at(1, &x, &y));
    pass(x, y, false);
    pass(x, y, false);  // the finger is still down when the animation has stepped
    int held_x = 0, held_y = 0;
    ASSERT_TRUE(shown_at(1, &held_x, &held_y));
    EXPECT_EQ(held_x, x) << "the item stays under the finger";
    EXPECT_EQ(held_y, y);
    pass(x, y, true);
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Singer) << "the singer-category page opened";
}

TEST_F(MainPageTap, APressReleasedOffTheItemsOpensNothingAndThePathMovesOn) {
    pass();
    int x = 0, y = 0;
    ASSERT_TRUE(shown_at(1, &x, &y));
    pass(x, y, false);
    pass(x, kRow - 150, true);  // above every item, outside the slide area; then a step
    EXPECT_EQ(VEXO_CUR_PROC, Vexo_VGA_Proc_Main);
    int moved_x = 0, moved_y = 0;
    ASSERT_TRUE(shown_at(1, &moved_x, &moved_y));
    EXPECT_EQ(moved_x, x + kSpacing) << "released, the items move on";
}
}  // namespace
