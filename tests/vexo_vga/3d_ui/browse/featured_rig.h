// The featured-category page on the generated skin: the list pages' rig with the common bar, the
// mode buttons and the back button, a scripted pointer and a seeded bubble generator.
#pragma once
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/browse/featured_page.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"

class SpecialRig : public SongListRig {
protected:
    static constexpr int PRESS = 9, RELEASE = 8;

    void SetUp() override {
        SongListRig::SetUp();
        for (void (*load)(int) : kPagePacks) load(0);
        use_catalogue(40, 0);
        tese_random_seed(7);
        tese_step_state() = TeseStepState{};
        g_mouse_release_flag = 0;
        g_search_cur_page_bak = -1;
        g_VGA_Current_Special_index = -1;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
    }
    void TearDown() override {
        vga_3th_read_tese_icon(1);
        for (NEXUS_SurfaceHandle* s : {&g_CHARACTERISTIC_surface, &g_CHARACTERISTIC_surface2}) {
            if (*s != nullptr) NEXUS_Surface_Destroy(*s);
            *s = nullptr;
        }
        for (void (*load)(int) : kPagePacks) load(1);
        tese = {};
        comm = {};
        mode_select = {};
        TeseTypeFlag = 1;
        g_mouse_release_flag = 0;
        g_search_cur_page_bak = -1;
        g_VGA_Current_Special_index = -1;
        leave_page();
        SongListRig::TearDown();
    }

    // Opens the page in a layout, the clock past the first step's throttle.
    void open(int layout) {
        TeseTypeFlag = layout;
        VGA_3th_Init_Tese(0);
        plat_clock_advance_us(100'000);
    }
    // One pass of the page with the pointer at (x, y) and event code event (0: none).
    static void pass(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        VGA_3th_Tese_Proc();
        g_msflag = 0;
    }
    // A pass without an event after ms milliseconds.
    static void idle(int ms) {
        plat_clock_advance_us((uint64_t)ms * 1000);
        pass(0, g_cur_mousex, g_cur_mousey);
    }
    static void tap(int x, int y) {
        pass(PRESS, x, y);
        pass(RELEASE, x, y);
    }
    static void tap(const Rect& r) { tap(r.x + r.w / 2, r.y + r.h / 2); }
    static bool on_page() { return VEXO_CUR_PROC_MOUSE == VGA_3th_Tese_Proc; }

private:
    static constexpr void (*kPagePacks[])(int) = {vga_3th_read_comm_icon, vga_3th_read_mode_icon, vga_3th_read_backicon};
};
