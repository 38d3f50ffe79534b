// The end of a swipe on a classic list page: the page is thrown out in the swipe's direction
// at a speed taken from the swipe, bounces, and the list turns to the neighbouring page.
// Main thread.
#include <cstdio>
#include <cstdlib>

#include "platform/host/plat_clock.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/vga_pages.h"

namespace {
long long ms_of(const timeval& t) { return (long long)t.tv_sec * 1000 + t.tv_usec / 1000; }

// Milliseconds since the press, taking now as the new start; 0 when the press is not earlier.
long long swipe_elapsed_ms() {
    timeval now{};
    plat_gettimeofday(&now);
    const long long press = ms_of(g_Slid_time_start), present = ms_of(now);
    g_Slid_time_start = now;
    return present > press ? present - press : 0;
}

void frame(int mode, int dx, int dy, int scale_w, int scale_h, unsigned sleep_us) {
    Singer_Song_slide(mode, dx, dy, scale_w, scale_h);
    Disp_tv_vga();
    plat_sleep_us(sleep_us);
}
}  // namespace

void vexo_vga_slide_singer_song(void) {
    const int mode = VEXO_CUR_PROC == Vexo_VGA_Proc_Singer1 ? 0 : 1;
    const int W = mode == 0 ? 744 : 760, H = mode == 0 ? 408 : 438;
    g_mouse_move_dist = 0;
    long long elapsed = swipe_elapsed_ms();
    if ((mode == 0 ? VGA_SingerListCount : VGA_SongListCount) == 0) return;
    int dx = g_cur_mousex - g_save_mousex, dy = g_cur_mousey - g_save_mousey;
    // A press and release within one millisecond is the fastest of throws, not a division by 0.
    if (elapsed <= 0) elapsed = 1;
    const long long speed = (long long)(std::abs(dx) + std::abs(dy)) * 10 / elapsed;
    const int pause = speed < 10 ? (int)(10 - speed) * 200 : 0;
    printf("temp_speed = %d \n", pause);
    int tx = 0, ty = 0;
    if (std::abs(dy) < std::abs(dx)) {
        tx = g_cur_mousex > g_save_mousex ? W : -W;
        g_begin_slide_flag = g_cur_mousex > g_save_mousex ? 1 : 2;
    } else {
        ty = g_cur_mousey > g_save_mousey ? H : -H;
        g_begin_slide_flag = g_cur_mousey > g_save_mousey ? 1 : 2;
    }
    const int dist_x = std::abs(tx - dx), dist_y = std::abs(ty - dy);
    const int steps = (dist_x > dist_y ? dist_x : dist_y) / 20;
    printf("slid_step = %d \n", steps);
    for (int s = 0; s < steps; s++) {
        dx += (tx - dx) / (steps - s);
        dy += (ty - dy) / (steps - s);
        printf("=====slid: distx,y: (%d,%d)\n", dx, dy);
        frame(mode, dx, dy, 0, 0, (unsigned)(pause * s + 5000));
    }
    const int m = 10 - pause / 200;
    for (int s = 0; s < m; s++) frame(mode, dx, dy, -10 * s, -8 * s, 5000);
    for (int s = 0; s <= m; s++) frame(mode, dx, dy, (s - m) * 10, (s - m) * 8, 5000);
}

void vexo_vga_slide_inquery(void) {
    Inquery_Slid(3, 0);
    Inquery_Slid(10, 0);
    g_begin_slide_flag = 0;
}

void vexo_vga_slide(void) {
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Main) return;
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Inquery) {
        vexo_vga_slide_inquery();
        return;
    }
    vexo_vga_slide_singer_song();
    Disp_tv_vga();
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Singer1) Show_SingerList(g_begin_slide_flag);
    else Show_SongList(g_begin_slide_flag);
    g_begin_slide_flag = 0;
    Disp_tv_vga();
}
