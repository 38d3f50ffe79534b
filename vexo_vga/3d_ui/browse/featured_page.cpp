// The featured-category page: opening, the per-pass handler and its input. Main thread only.
#include "vexo_vga/3d_ui/browse/featured_page.h"

#include <cstdio>
#include <random>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/render_requests.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
// While the pointer is in this strip, y 654 to 719, the page ignores it but keeps animating.
constexpr Rect kCommStrip{0, 654, 1280, 66};

std::mt19937 g_tese_random;  // main thread only
TeseStepState g_step;        // main thread only

void install_page() {
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Tese;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Tese_Proc;
    VEXO_ESC_PROC = vga_3th_init_main;
}

void draw_page_frame() {
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    // The bar and the back button come after this call, because the copied background would cover
    // them.
    page_arc_proc(0);  // also copies the page background into the back buffer
    mode_select_proc(1);
    vga_3th_paint_comm_bar();
    const Rect& back = singer.other_d[3];
    list_page_blend(&singer.other_buf[3].surface, 0, 0, back.w, back.h, back.x, back.y);
    VGA_3th_show_tip(2);
}

// All pictures start as one small square between the first and the last, aiming at their places.
void start_grid_glide() {
    if (tese.total <= 0) return;
    const Rect& f = tese.pos_c[0];
    const Rect& l = tese.pos_c[tese.total - 1];
    // A quarter of the mean size of the two: widths of 160 and 160 give (160 + 160) / 8 = 40.
    const Rect start{(f.x + l.x) / 2, (f.y + l.y) / 2, (f.w + l.w) / 8, (f.h + l.h) / 8};
    for (int i = 0; i < tese.total; i++) {
        tese.pos_b[i] = start;
        tese.pos_t[i] = tese.pos_c[i];
    }
}

// The first picture whose rest rectangle holds the pointer, total when none.
int picture_hit() {
    // Bubbles move pos_c itself, so this also finds a floating one; they are drawn from the last
    // index down, so the lowest index, found first, lies on top.
    for (int i = 0; i < tese.total; i++)
        if (valid_range(tese.pos_c[i])) return i;
    return tese.total;
}

void switch_layout() {
    TeseTypeFlag = TeseTypeFlag == 1 ? 0 : 1;
    DPRINTF(1, "TeseTypeFlag:%d", TeseTypeFlag);
    vga_3th_read_tese_icon(1);
    VGA_3th_Init_Tese(0);
    DPRINTF(1, "render_mode = %d", (int)render_mode);
}

// The pointer of this pass. False when a category's song list replaced the page.
bool page_input(long long now) {
    if (valid_range(singer.other_d[3])) {
        Singer_other_proc();
        return true;
    }
    if (g_msflag == 0 || pointer_in(kCommStrip)) return true;
    const int event = g_msflag & 0x0F;
    if (event == EV_DOWN) {
        g_mouse_release_flag = 1;
    } else if (event == EV_UP && g_mouse_release_flag == 1) {
        // Reopening the page sets click_state to -1, so the same release cannot also open a
        // category below.
        if (valid_range(mode_select.pos_c[1])) switch_layout();
        g_mouse_release_flag = 0;
    }
    const int hit = picture_hit();
    // click_state is -1 between touches, else the picture first pressed, or total for a press
    // beside them all. With 20 pictures, a press on none stores 20, and a release on picture 3
    // then opens nothing. Later reports of a held touch only move the highlight.
    if (event == EV_DOWN && tese.click_state < 0) {
        tese.click_state = tese.icon_click = hit;
    } else if (event == EV_UP && tese.click_state >= 0) {
        if (hit < tese.total && hit == tese.click_state) {
            g_VGA_Current_Special_index = hit;
            vga_3th_tese_cmd(hit);
            return false;
        }
        tese.click_state = -1;
    } else {
        tese.icon_click = hit;
    }
    g_step.time_now = now;
    // Restarts the two-second idle count after which the grid returns to rest.
    tese.time = now;
    return true;
}
}  // namespace

void tese_random_seed(unsigned seed) { g_tese_random.seed(seed); }
// Dropping one of the 32 bits keeps the int from going negative, which the callers' remainders
// rely on.
int tese_random(void) { return (int)(g_tese_random() >> 1); }
TeseStepState& tese_step_state(void) { return g_step; }

void VGA_3th_Init_Tese(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    // A value above 0 would make vga_3th_tese_cmd reopen the next category at an old page.
    g_search_cur_page_bak = -1;
    // Tested before install_page overwrites the handler that shows a song list was open.
    if (VEXO_CUR_INIT_PROC == vga_3th_tese_cmd) display_exit_song_action();
    Change_Render_Mode((char)255);
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Tese) install_page();
    vga_3th_read_tese_icon(1);
    vga_3th_read_tese_icon(0);
    draw_page_frame();
    // The grid draws this many pictures and adds one per redraw, so they appear one after another.
    tese.total_bak = 1;
    // Grid only: the bubbles read pos_b as the source size of their pictures, and the glide
    // overwrites it.
    if (TeseTypeFlag == 0) start_grid_glide();
    tese.click_state = -1;
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
    g_update_playsong_flag = 1;
    Draw_Song_Progress();
    if (TeseTypeFlag == 1) {
        tese_make_bubble_surfaces();
        tese_scatter_bubbles();
    }
}

void VGA_3th_Tese_Proc(void) {
    StopSongNameThread();
    const long long now = vga_now_ms();
    // Idle passes animate at most every 20 ms, but a pointer report is handled at once so that no
    // press or release is dropped.
    if (now - g_step.time__proc < 20 && g_msflag == 0) return;
    g_step.time__proc = now;
    if (!page_input(now)) return;
    // A tap on the back button runs VEXO_ESC_PROC inside page_input, which still returns true;
    // without this test a step would draw over the page that replaced this one.
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Tese_Proc) return;
    if (TeseTypeFlag == 1)
        tese_bubble_step();
    else
        tese_grid_step(now);
}
