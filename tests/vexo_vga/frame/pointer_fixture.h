// A classic touch screen with a small page of its own that follows the page contract: two
// items, a list area (item 2) that can be slid, and an action that records what it served.
// Input is scripted the way the serial and mouse links publish it; the clock is manual.
#pragma once
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/peers/peer_panel.h"
#include "playback/vexo_player_tv.h"
#include "support/manual_clock.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

struct Served {
    int range, index, key;
    bool operator==(const Served&) const = default;
};

inline std::vector<Served> g_served;
inline int g_back_calls;

struct ItemRect {
    int x, y, w, h;
};
// Items 0 and 1 are buttons; item 2 is the list, which is also the slide area.
constexpr ItemRect kItems[3] = {{100, 100, 200, 100}, {400, 100, 200, 100}, {100, 300, 600, 300}};

inline void test_page_hit(void) {
    for (int i = 0; i < 3; i++) {
        const ItemRect& r = kItems[i];
        if (g_cur_mousex > r.x && g_cur_mousex < r.x + r.w && g_cur_mousey > r.y && g_cur_mousey < r.y + r.h) {
            g_item_range = 1;
            g_item_index = i;
            g_chang_mouse_flag = 1;
            if (i == 2) g_slide_area_flag = 1;
            return;
        }
    }
    if (g_slide_area_flag_bak > 0) g_slide_area_flag = 1;
}
inline void test_page_action(void) {
    g_served.push_back({g_item_range, g_item_index, Box_Key_Borad});
    Box_Key_Borad = 0;
}
inline void test_page_back(int) { g_back_calls++; }

class Pointer : public TouchScreen {
protected:
    ManualClock clock;
    short video_window_kept[4];

    void SetUp() override {
        TouchScreen::SetUp();
        // The common bar claims the video window before the page's hit test: keep it clear of
        // the test page's items.
        std::copy(VGA_Pip_Position[0], VGA_Pip_Position[0] + 4, video_window_kept);
        const short aside[4] = {900, 400, 300, 150};
        std::copy(aside, aside + 4, VGA_Pip_Position[0]);
        g_basic_setting.VGADemand = 1;
        g_basic_setting.peripheral_device = '1';
        g_basic_setting.VGA_BG_Video_flag = 0;
        Rs232_touch_type1 = Rs232_touch_type = 2;
        g_served.clear();
        g_back_calls = 0;
        reset_press();
        memset(mdata, 0, sizeof mdata);
        memset(Box_Mouse, 0, sizeof Box_Mouse);
        DataX = DataY = 0xFFFF;
        DataFlag = DataFlag1 = DataFlag2 = 0;
        Box_Key_Borad = 0;
        g_vga_preview_flag = 0;
        g_vga_picture_index = 0;
        g_vga_navigation_flag = 1;
        g_tip_time_out = 0;
        g_pic_name_index = 0;
        g_First_mode_index = 0;
        g_pip_status = 0;
        g_pip_mode_back = 0;
        vga_pointer_reset_first_pass();
        g_time_mouse = 0;
        g_time_mouse_auto_chang_to_fullscreen = 0;
        vexo_proc_mouse(0);  // the first pass installs the main page and starts the timers
        install_page();
    }
    void TearDown() override {
        std::copy(video_window_kept, video_window_kept + 4, VGA_Pip_Position[0]);
        TouchScreen::TearDown();
    }
    static void reset_press() {
        g_save_mousex = g_save_mousey = g_slide_area_flag_bak = -1;
        g_item_index_bak = g_item_range_bak = g_slide_flag = -1;
        g_mouse_release_flag = g_mouse_move_dist = g_begin_slide_flag = 0;
        g_page_bar_flag = 0;
        g_preview_slide_flag = 0;
    }
    static void install_page(void (*action)(void) = test_page_action) {
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC = action;
        VEXO_CUR_PROC_MOUSE = test_page_hit;
        VEXO_ESC_PROC = test_page_back;
    }
    // One touch sample of an uncalibrated panel at a screen point, served by one pass.
    static void touch(int x, int y, bool release = false) {
        unsigned rx, ry;
        peer_touch_raw(x, y, &rx, &ry);
        raw_touch(rx, ry, release);
    }
    static void raw_touch(unsigned rx, unsigned ry, bool release = false) {
        DataX = (uint16_t)rx;
        DataY = (uint16_t)ry;
        DataFlag2 = release ? 0x84 : 0;
        vexo_proc_mouse(0);
    }
    static void mouse(uint8_t status, uint8_t dx, uint8_t dy) {
        Box_Mouse[0] = status;
        Box_Mouse[1] = dx;
        Box_Mouse[2] = dy;
        vexo_proc_mouse(0);
    }
    static void tap(int x, int y) {
        touch(x, y);
        touch(x, y, true);
    }
};
