// The 3-D skin's background video: the preview chain plays it below the graphics; a stop keeps
// its last frame in the page, and the next start puts the page back as it was. The handshakes
// with the player thread are plain shared flags polled here on the main thread.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/vexo_vga.h"

unsigned g_bg_start_wait_ms = 3000, g_bg_stop_wait_ms = 3000;

namespace {
constexpr int offset_h = 82;  // the common bar's strip at the bottom of the screen
constexpr int kStripX = 432, kStripY = 20, kStripW = 468, kStripH = 32;

// The file of the background video; a missing numbered video falls back (once) to the default.
bool background_file(char* path, size_t size) {
    for (int attempt = 0; attempt < 2; attempt++) {
        const int n = g_basic_setting.VGA_BG_Video_index;
        if (n != 0) {
            snprintf(path, size, "/mnt/net_bs/img%d/BG%d.mpg", 4, n);
        } else {
            snprintf(path, size, "/mnt/net_bs/img_D83/BG.mpg");
        }
        if (plat_exists(path)) return true;
        if (n == 0) return false;
        g_basic_setting.VGA_BG_Video_index = 0;
    }
    return false;
}

void whole(NEXUS_SurfaceHandle* from, NEXUS_SurfaceHandle* to) { vga_copy(from, 0, 0, to, 0, 0, 1280, 720); }

void start_playing(const char* path) {
    g_BG_play_flag = 1;
    DPRINTF(1, "play file: %s\n", path);
    snprintf(g_play_preview_path, sizeof g_play_preview_path, "%s", path);
    g_vga_preview_flag = 1;
    vga_wait_player([] { return g_vga_preview_flag == 1 || first_play == 2; }, 10000, g_bg_start_wait_ms,
                "the background video's start");
    vexo_sleep_unless_shutdown(500);
}

// The common bar comes back over the strip the advertisement page restarted the video under.
void redraw_common_bar(void) {
    NEXUS_SurfaceHandle* plain = &g_tmp_tbuf.surface[2];
    vga_copy(plain, 0, 720 - offset_h, &g_tmp_tbuf.surface[0], 0, 720 - offset_h, 1280, offset_h);
    vga_copy(plain, 0, 720 - offset_h, &g_surface_tbuf, 0, 720 - offset_h, 1280, offset_h);
    vga_3th_paint_comm_bar();
}

// The page over the frozen frame (surface 3): colour by the page's alpha, destination alpha kept.
void page_over_frame(NEXUS_SurfaceHandle* page, NEXUS_SurfaceHandle* out) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, page, 0, 0, 1280, 720, &g_tmp_tbuf.surface[3], 0, 0, 1280, 720, out, 0,
                     0, 1280, 720, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
}
}  // namespace

void vga_3th_play_BG_video(void) {
    g_BG_play_flag = 1;
    char path[64];
    if (background_file(path, sizeof path)) {
        start_playing(path);
        if (g_BG_save_flag == 1) {
            g_BG_save_flag = 0;
            whole(&g_tmp_tbuf.surface[3], &g_surface_tbuf);
            whole(&g_tmp_tbuf.surface[2], &g_tmp_tbuf.surface[0]);
            update_disp(0, 0, 1280, 720);
        }
        if (g_BG_save_flag == 2) {
            g_BG_save_flag = 0;
            redraw_common_bar();
        }
    }
    vga_copy(&g_tmp_tbuf.surface[2], kStripX, kStripY, &g_tmp_tbuf.surface[0], kStripX, kStripY, kStripW, kStripH);
    g_need_chang_msg = 1;
}

void vga_3th_stop_BG(void) {
    g_BG_play_flag = 0;
    if (g_vga_preview_flag != 3) return;
    g_BG_save_flag = 255;
    const bool captured = vga_wait_player([] { return g_BG_save_flag == 255 && g_second_decoder_start != 1; }, 1,
                                      g_bg_stop_wait_ms, "the frame capture");
    if (!captured) g_BG_save_flag = 0;  // withdrawn: a late capture must not mark a frozen page
    if (g_second_decoder_start == 1 || !captured) return;
    page_over_frame(&g_surface_tbuf, &g_surface_VGA);
    page_over_frame(&g_tmp_tbuf.surface[2], &g_tmp_tbuf.surface[0]);
    whole(&g_surface_tbuf, &g_tmp_tbuf.surface[3]);
    g_need_chang_msg = 1;
    whole(&g_surface_VGA, &g_surface_tbuf);
    g_vga_preview_flag = 2;
    vga_wait_player([] { return g_vga_preview_flag == 2; }, 1, g_bg_stop_wait_ms, "the stop");
}

void vga_3th_reset_pip(int) {
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
    ws.visible = false;
    ws.zorder = 1;
    ws.alpha = 0;
    const NEXUS_Error rc = NEXUS_VideoWindow_SetSettings(g_window_VGA, &ws);
    DPRINTF(1, "PIP OFF ==================================== %d", (int)rc);
}
