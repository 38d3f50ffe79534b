// Pass animations of the classic skin: the opening of the preview window, its flight into the
// video window, and the frames of a pressed common-bar button, one step per pass, each paced on
// the platform clock.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"

// Main thread only.
short g_mouse_effect[10];
long long g_mouse_effect_time_out[10];
const short common_bar[11][4] = {{70, 603, 80, 80},   {186, 603, 80, 80}, {308, 603, 80, 80}, {433, 603, 80, 80},
                                 {544, 603, 80, 80},  {655, 603, 80, 80}, {768, 603, 80, 80}, {883, 603, 80, 80},
                                 {1007, 603, 80, 80}, {1132, 603, 80, 80}, {348, 327, 606, 225}};

namespace {
constexpr int kOpenStepMs = 5, kFrameStepMs = 90, kFrameBytes = 80 * 80 * 4;

constexpr int kFlyW = 400, kFlyH = 225, kRoomWaitStepUs = 100000, kRoomWaitMs = 1000;

// alpha -1 keeps the window's alpha.
void set_preview_window(int x, int y, int w, int h, int alpha) {
    if (g_window_VGA_Preview == nullptr) return;
    NEXUS_VideoWindowSettings s;
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &s);
    s.position = NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)w, (uint16_t)h};
    s.visible = true;
    if (alpha >= 0) s.alpha = (uint8_t)alpha;
    NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &s);
}

// A window level with the target on an axis moves only along the other one.
int fly_share(int num, int den) { return den == 0 ? 0 : num * 5 / den; }

void fly_move(int tx, int ty) {
    const int d = tx - g_preview_x, e = ty - g_preview_y;
    if (e < d) {
        g_preview_x += 6;
        g_preview_y += fly_share(e, d);
    } else {
        g_preview_x += fly_share(d, e);
        g_preview_y -= 5;
    }
    if (g_preview_x < 4) g_preview_x = 4;
    if (g_preview_y < 4) g_preview_y = 4;
    g_preview_slide_flag = 1;
    if (g_preview_x + kFlyW > 1276) {
        g_preview_x = 1276 - kFlyW;
        vga_pointer_seen_bump();
    }
    if (g_preview_y + kFlyH > 716) g_preview_y = 716 - kFlyH;
    g_align = 0;
    set_preview_window(g_preview_x, g_preview_y, kFlyW, kFlyH, -1);
    Disp_preview_tip(2);
}

// The previewed song plays at once: brought forward in the queue, or ordered as the next song.
void fly_play() {
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Inquery) {
        g_preview_song_index -= 11;
        const uint32_t running = stop_key_item();  // before the song moves up
        inquery_play_previewed();
        SendIR_Stop(running);
        return;
    }
    if (OrderSongCount >= SONG_LIMIT) {
        SendIR(25);  // the skip makes room; the order goes ahead after the wait either way
        vga_wait_player([] { return OrderSongCount >= SONG_LIMIT; }, kRoomWaitStepUs, kRoomWaitMs,
                        "room in the full queue");
    }
    g_vga_preview_flag = 3;  // the order then skips the playing song too
    Vexo_VGA_Select_Song(g_preview_song_index, 1);
    g_vga_preview_flag = 0;
}

// The frame file of button i for frame number n: buttons 1 (pause) and 3 (mute) show their
// state by the directory.
void frame_path(char* out, size_t size, int i, int n) {
    const int skin = vga_skin_number();
    if (i == 1 && !g_paused_flag)
        snprintf(out, size, "%s/vexo/img%d/ico1%d/%d.png", "/mnt/vod_tolm", skin, i, n);
    else if (i == 3 && MuteFlag == 0)
        snprintf(out, size, "%s/vexo/img%d/ico3%d/%d.png", "/mnt/vod_tolm", skin, i, n);
    else
        snprintf(out, size, "%s/vexo/img%d/ico%d/%d.png", "/mnt/vod_tolm", skin, i, n);
}

// Reads the frame into g_ico1: white on a short read, the previous frame when it is missing.
void read_frame(const char* path) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "[%s,%d %s] %s", __FILE_NAME__, __LINE__, path, strerror(errno));
        return;
    }
    if (fread(g_ico1.mem.buffer, 1, kFrameBytes, fp) != (size_t)kFrameBytes) memset(g_ico1.mem.buffer, 0xFF, kFrameBytes);
    fclose(fp);
    NEXUS_Surface_Flush(g_ico1.surface);
}

void button_frame(int i, long long now) {
    g_mouse_effect_time_out[i] = now;
    char path[96];
    frame_path(path, sizeof path, i, g_mouse_effect[i] - 1);
    read_frame(path);
    const int x = common_bar[i][0], y = common_bar[i][1];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_ico1.surface, 0, 0, 80, 80,
                     &g_tmp_tbuf.surface[1 + g_vga_picture_index], x, y, 80, 80, &g_surface_tbuf, x, y, 80, 80,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
    vga_publish_with_cursor(x, y, 80, 80);
    if (--g_mouse_effect[i] == 0) g_mouse_effect_time_out[i] = 0;
}
}  // namespace

void vga_anim_preview_open(void) {
    const long long now = vga_now_ms();
    if (now - g_preview_time_out <= kOpenStepMs) return;
    g_preview_time_out = now;
    if (g_proc_preview_flag == 2) {
        Preview_Exit();
        return;
    }
    if (g_proc_preview_flag != 1) return;
    int w = g_preview_width_step + 327;
    g_preview_width_step += 7;
    if (w > 400) {
        w = 400;
        g_preview_width_step = 80;
    }
    const int h = w * 90 / 160;
    g_preview_alpha = g_preview_alpha + 10 > 255 ? 255 : g_preview_alpha + 10;
    const int y = g_align == 1 ? g_preview_y - h + 180 : g_preview_y;
    set_preview_window(g_preview_x, y, w, h, g_preview_alpha);
    if (g_preview_alpha < 255) return;
    g_preview_alpha = 127;
    g_proc_preview_flag = 0;
    g_preview_time_out = 0;
    g_preview_y = y;
    g_align = 0;  // from now on g_preview_y is the top edge
    Disp_preview_tip(1);
}

void vga_anim_button_frames(void) {
    if (g_pip_status == 2) return;  // the song video covers the bar
    const long long now = vga_now_ms();
    for (int i = 0; i < 10; i++)
        if (g_mouse_effect[i] != 0 && now - g_mouse_effect_time_out[i] > kFrameStepMs) button_frame(i, now);
}

void vga_anim_preview_fly(void) {
    const short* target = VGA_Pip_Position[g_pip_status & 3];
    const int tx = target[0], ty = target[1];
    fly_move(tx, ty);
    if (!(tx < g_preview_x + 30 && g_preview_y - 20 < ty)) return;
    Disp_preview_tip(0);
    g_preview_slide_flag = 0;
    g_preview_needed_auto_slide = 0;
    vga_preview_shrink();
    vga_preview_stop();
    fly_play();
}
