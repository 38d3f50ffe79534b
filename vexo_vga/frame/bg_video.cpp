// The background video of the classic skin: the player shows it in window 0 below the graphics
// plane, and the page decides pixel by pixel how much of it hides the video (alpha cleared over
// the top of the screen, per-page masks written back, the base and the carousel kept opaque).
// Without the video the page is opaque again with only the video window's hole. Main thread.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/serial/vexo_rtc.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

int g_BG_File_flag = 255;  // main thread
unsigned g_bg_video_wait_ms = 3000;

namespace {
constexpr int kTopH = 600;  // the part of the screen above the common bar
int VGA_BG_bak;             // skin setting at the last check of a running video
int init_flag;              // 0 until the first page was drawn here

NEXUS_SurfaceHandle* work() { return &g_tmp_tbuf.surface[0]; }
const short* base_rect() { return common_bar[10]; }

bool video_runs() { return g_vga_preview_flag == 3; }

void stop_video(unsigned step_us) {
    g_vga_preview_flag = 2;
    vga_wait_player([] { return g_vga_preview_flag == 2; }, step_us, g_bg_video_wait_ms,
                    "the background video's stop");
}

void set_window_zorder(unsigned z) {
    if (g_window_VGA == nullptr) return;
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
    ws.zorder = z;
    NEXUS_VideoWindow_SetSettings(g_window_VGA, &ws);
}

void set_graphics_zorder(unsigned z) {
    if (g_display_VGA == nullptr) return;
    NEXUS_GraphicsSettings gs;
    NEXUS_Display_GetGraphicsSettings(g_display_VGA, &gs);
    gs.zorder = z;
    NEXUS_Display_SetGraphicsSettings(g_display_VGA, &gs);
}

// A list page shows the video only in its window: the window goes over the graphics' level
// order first when a list page is entered, the graphics first otherwise.
void order_layers(int index, int old_index) {
    if (index == 3) {
        set_window_zorder(1);
        set_graphics_zorder(2);
    } else {
        set_graphics_zorder(2);
        set_window_zorder(1);
    }
    DPRINTF(1, "index=%d,old_index=%d [video zorder:%d] [graphics zorder:%d] \n", index, old_index, 1, 2);
}

// Steps that stop a running video before anything is drawn.
void stop_conditions(int index, int old_index) {
    if (video_runs() && g_SetupData.VGA_BG != VGA_BG_bak) {
        VGA_BG_bak = g_SetupData.VGA_BG;
        stop_video(1000);
    }
    if (g_play_mp3_flag != 0 && video_runs()) stop_video(1000);
    if (index == 3 || old_index == 3) {
        if (video_runs() && index != 3) stop_video(10000);
        order_layers(index, old_index);
    }
}

// Asks the player for the skin's "BG.mpg"; false when the file is missing (remembered).
bool start_video(void) {
    set_window_zorder(1);
    char path[64];
    snprintf(path, sizeof path, "/mnt/net_bs/img%d/BG.mpg", g_SetupData.VGA_BG + 1);
    DPRINTF(1, "test file: %s\n", path);
    if (!plat_exists(path)) {
        g_BG_File_flag = g_SetupData.VGA_BG;
        return false;
    }
    g_BG_File_flag = 255;
    g_BG_play_flag = 1;
    DPRINTF(1, "play file: %s", path);
    snprintf(g_play_preview_path, sizeof g_play_preview_path, "%s", path);
    g_vga_preview_flag = 1;
    vga_wait_player([] { return g_vga_preview_flag == 1; }, 10000, g_bg_video_wait_ms, "the background video's start");
    return true;
}
}  // namespace

void VGA_BG_Video_set(int index, int old_index, int mode) {
    const int m = mode == 5 ? 1 : mode;
    DPRINTF(1, "mode = %d g_skin_index:%d VGA_BG_Video_flag: %d \n", m, (int)g_SetupData.VGA_BG,
            (int)g_basic_setting.VGA_BG_Video_flag);
    if (m == 0) g_time_mouse += 2000;
    if (m == 3) {
        if (video_runs()) vga_BG_video_stop_();
        g_BG_play_flag = (int)g_vga_preview_flag;
        return;
    }
    stop_conditions(index, old_index);
    if (g_BG_File_flag == g_SetupData.VGA_BG) {
        set_bg_disp(m + 10);
        DPRINTF(1, "*******\n");
        return;
    }
    if (g_basic_setting.VGA_BG_Video_flag == 1) {
        if (m != 0 && g_play_mp3_flag == 0 && index != 3 && !video_runs() && !start_video()) {
            set_bg_disp(10);
            return;
        }
        if (video_runs() && index != 3) {
            set_bg_disp(m);
            g_BG_play_flag = 3;
        } else {
            set_bg_disp(m + 10);
            g_BG_play_flag = 0;
        }
        return;
    }
    g_BG_play_flag = 0;
    set_bg_disp(mode + 10);
    if (video_runs()) stop_video(1000);
}

namespace {
// Background of the current picture set (surfaces 2..4), or null outside 1..3.
NEXUS_SurfaceHandle* page_background() {
    if (g_vga_picture_index < 1 || g_vga_picture_index > 3) return nullptr;
    return &g_tmp_tbuf.surface[g_vga_picture_index + 1];
}

void save_under_base(void) {
    const short* b = base_rect();
    vga_copy(work(), b[0], b[1], &g_base[1].surface, 0, 0, b[2], b[3]);
}

// The main page's mode button, the upper part of the rectangle its tap takes, with the skins'
// rounded corners: it stays on the page over the video, where a guest looks for the way to the
// path modes. Each row's run is filled opaque, its colour kept.
constexpr int kModeX = 1171, kModeY = 2, kModeW = 98, kModeH = 86, kModeRadius = 17;
void keep_mode_button(NEXUS_SurfaceHandle surface) {
    for (int row = 0; row < kModeH; row++) {
        const int dy = std::max({kModeRadius - row, row - (kModeH - 1 - kModeRadius), 0});
        int inset = 0;
        while (inset < kModeRadius && (kModeRadius - inset) * (kModeRadius - inset) + dy * dy > kModeRadius * kModeRadius)
            inset++;
        vga_fill(surface, kModeX + inset, kModeY + row, kModeW - 2 * inset, 1, 0xFF000000, NEXUS_FillOp_eIgnore);
    }
}

// The page over the video: alpha cleared, masks back in, base and carousel opaque, the title.
void transparent_page(int mode) {
    const short* b = base_rect();
    const int* r = g_rotation_range;
    vga_clear_alpha(*work(), 0, 0, 1280, kTopH);
    vga_clear_alpha(g_surface_tbuf, 0, 0, 1280, kTopH);
    if (g_vga_picture_index == 1 || g_vga_picture_index == 2) {
        set_bg_alpha_picture(g_vga_picture_index);
        vga_clear_alpha(g_surface_tbuf, 0, 0, 1280, kTopH);
    }
    if (g_vga_picture_index == 1) {
        keep_mode_button(*work());
        keep_mode_button(g_surface_tbuf);
    }
    if (init_flag != 0) {
        DPRINTF(1, "============init_flag=%d =============\n", init_flag);
        if (g_vga_picture_index == 1) {
            vga_copy(&g_tmp_tbuf.surface[2], b[0], b[1], &g_base[1].surface, 0, 0, b[2], b[3]);
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_base[1].surface, 0, 0, b[2], b[3], work(), b[0], b[1], b[2],
                             b[3], &g_base[1].surface, 0, 0, b[2], b[3], NEXUS_BlitColorOp_eCopySource,
                             NEXUS_BlitAlphaOp_eCopyDest);
        } else {
            save_under_base();
        }
    }
    if (init_flag != 0 && mode == 1 && g_vga_picture_index == 1) {
        vga_blend(&g_base[0].surface, 0, 0, b[2], b[3], &g_surface_tbuf, b[0], b[1], b[2], b[3], true);
        vga_blend(&g_base[0].surface, 0, 0, b[2], b[3], work(), b[0], b[1], b[2], b[3], true);
        vga_copy(&g_surface_tbuf, r[0], r[1], &g_rotation_tbuf.surface[1], 0, 0, r[2], r[3]);
        vga_blend(&g_rotation_tbuf.surface[0], 0, 0, r[2], r[3], &g_surface_tbuf, r[0], r[1], r[2], r[3], true);
        vga_copy(work(), 0, 0, &g_surface_tbuf, 0, 0, 1280, kTopH);
        vga_blend(&g_rotation_tbuf.surface[0], 0, 0, r[2], r[3], &g_surface_tbuf, r[0], r[1], r[2], r[3], true);
    }
    DPRINTF(1, "g_VGA_Current_tips:%s", g_VGA_Current_tips != nullptr ? g_VGA_Current_tips : "(null)");
    vga_draw_page_title(VGA_Input_Position[2], VGA_Input_Position[3], true);
    update_disp(0, 0, 1280, kTopH);
    if (g_vga_picture_index == 2) Vexo_Rotation_Main();
}

// The opaque page with the video window's hole.
void opaque_page(int mode) {
    const short* b = base_rect();
    const int* r = g_rotation_range;
    NEXUS_SurfaceHandle* plain = page_background();
    if (mode == 11 && plain != nullptr) vga_copy(plain, 0, 0, work(), 0, 0, 1280, 720);
    DPRINTF(1, "init_flag=%d \n", init_flag);
    save_under_base();
    if (g_vga_picture_index == 1) vga_blend(&g_base[0].surface, 0, 0, b[2], b[3], work(), b[0], b[1], b[2], b[3], true);
    const short* v = VGA_Pip_Position[0];
    vga_clear_alpha(*work(), v[0], v[1], v[2], v[3]);
    NEXUS_Surface_Flush(*work());
    vga_copy(work(), r[0], r[1], &g_rotation_tbuf.surface[1], 0, 0, r[2], r[3]);
    vga_copy(work(), 0, 0, &g_surface_tbuf, 0, 0, 1280, kTopH);
    // The carousel belongs to the main page only: elsewhere the frame would cover the page.
    if (g_vga_picture_index == 1)
        vga_blend(&g_rotation_tbuf.surface[0], 0, 0, r[2], r[3], &g_surface_tbuf, r[0], r[1], r[2], r[3], true);
    show_system_time(1);
    update_disp(0, 0, 1280, kTopH);
    if (mode == 15 && plain != nullptr) vga_copy(plain, 0, 0, work(), 0, 0, 1280, 720);
}
}  // namespace

void set_bg_disp(int mode) {
    if (g_First_mode_index != 0 && init_flag != 0 && g_vga_picture_index == 1) set_rotation_tbuf23();
    if (mode == 0 || mode == 1) transparent_page(mode);
    else if (mode == 10) save_under_base();
    else if (mode == 11 || mode == 15) opaque_page(mode);
    init_flag = 1;
    if (mode != 15) g_need_chang_msg = 1;
}

void set_bg_alpha_picture(int mode) {
    char path[128];
    if (mode == 1) {
        if (g_SetupData.VGA_BG != 1) return;
        snprintf(path, sizeof path, "%s/vexo/img%d/one_.pcx", "/mnt/vod_tolm", 2);
        set_alpha(path, 0, 410, 1280);
    } else if (mode == 2) {
        snprintf(path, sizeof path, "%s/vexo/img%d/two_.pcx", "/mnt/vod_tolm", g_SetupData.VGA_BG + 1);
        if (g_SetupData.VGA_BG == 0) set_alpha(path, 325, 301, 617);
        else if (g_SetupData.VGA_BG == 1) set_alpha(path, 335, 305, 617);
    }
}

void set_alpha(const char* path, int posx, int posy, int width) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        DPRINTF(2, "No file: %s", path);
        return;
    }
    const NEXUS_SurfaceMemory& m = g_tmp_tbuf.mem[0];
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    rewind(f);
    // The file's rows and columns are kept on the work surface whatever its size says.
    if (m.buffer != nullptr && width > 0 && size > 0 && posx >= 0 && posy >= 0 && posx < 1280 && posy < 720) {
        const long rows = std::min<long>(size / width, 720 - posy);
        const int cols = std::min(width, 1280 - posx);
        std::vector<unsigned char> row((size_t)width);
        auto* line = static_cast<unsigned char*>(m.buffer) + (size_t)posy * m.pitch + (size_t)posx * 4;
        for (long y = 0; y < rows && fread(row.data(), 1, row.size(), f) == row.size(); y++, line += m.pitch)
            for (int x = 0; x < cols; x++)
                if (row[x] != 0) line[x * 4 + 3] = row[x];
        NEXUS_Surface_Flush(g_tmp_tbuf.surface[0]);
    }
    fclose(f);
}
