// The song video on the touch screen: the picture-in-picture window (window 1), its full-screen
// form in window 0, and the copy of the TV's on-screen display into the video rectangle.
// Main thread. Wherever the graphics plane has alpha 0 the video below shows through.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/display/nexus_video_window.h"
#include "platform/host/bkni.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/others_popup.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

unsigned g_pip_wait_ms = 3000;

namespace {
constexpr int kScreenW = 1280, kScreenH = 720, kCursor = 32;

// Alpha 0 over the rectangle of the screen plane, colour kept: the video below shows there.
void open_hole(int x, int y, int w, int h) {
    if (g_surface_VGA != nullptr) vga_clear_alpha(g_surface_VGA, x, y, w, h);
}

void set_window(NEXUS_VideoWindowHandle window, const NEXUS_Rect* position, unsigned zorder, uint8_t alpha,
                bool visible) {
    if (window == nullptr) return;
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(window, &ws);
    if (position != nullptr) ws.position = *position;
    ws.zorder = zorder;
    ws.alpha = alpha;
    ws.visible = visible;
    NEXUS_VideoWindow_SetSettings(window, &ws);
}

NEXUS_Rect rect_of(int x, int y, int w, int h) { return NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)w, (uint16_t)h}; }

// A running preview or background video gives window 0 up before the song takes it.
void end_second_video(void) {
    if (g_vga_preview_flag != 3 && g_BG_play_flag <= 0) return;
    if (g_BG_play_flag > 0) {
        // The player answers only from a running item's loop: between two songs the background
        // video is stopped here, at once, instead of when the next song starts.
        if (player_running_item() == 0 && g_vga_preview_flag == 3) {
            vga_BG_video_stop_();
            return;
        }
        g_vga_preview_flag = 2;
        vga_wait_player([] { return g_vga_preview_flag == 2; }, 1, g_pip_wait_ms, "the background video's stop");
    } else {
        Preview_Exit();
    }
}

void full_screen(int x, int y, int w, int h) {
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Other) Vexo_VGA_Esc_Other(0);
    end_second_video();
    g_BG_play_flag = 0;
    vga_strip_pause();
    if (g_window_VGA_Preview == nullptr) {
        g_window_VGA_Preview = NEXUS_VideoWindow_Open(g_display_VGA, 0);
        static bool told;
        if (!told) DPRINTF(1, "===set pip");
        told = true;
        pip_open_flag = 1;
    } else {
        NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA_Preview);
    }
    if (g_window_VGA_Preview != nullptr && videoDecoder != nullptr)
        NEXUS_VideoWindow_AddInput(g_window_VGA_Preview, NEXUS_VideoDecoder_GetConnector(videoDecoder));
    const NEXUS_Rect whole = rect_of(x, y, w, h);
    DPRINTF(1, " mode = %d, %d, %d ... %d x %d, zorder = %d ======================================", 1, x, y, w, h, 0);
    set_window(g_window_VGA_Preview, &whole, 0, 255, true);
    DPRINTF_TRACE(2, "rc = %d", 0);
    if (g_window_VGA != nullptr) {
        NEXUS_VideoWindowSettings ws;
        NEXUS_VideoWindow_GetSettings(g_window_VGA, &ws);
        set_window(g_window_VGA, nullptr, ws.zorder, 0, true);
    }
    open_hole(0, 0, kScreenW, kScreenH);
}

void back_from_full_screen(int x, int y, int w, int h) {
    vga_copy(&g_surface_tbuf, 0, 0, &g_surface_VGA, 0, 0, kScreenW, kScreenH);
    vga_copy(&g_tmp_tbuf.surface[0], x, y, &g_surface_VGA, x, y, w, h);
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
    const NEXUS_Rect r = rect_of(x, y, w, h);
    set_window(g_window_VGA, &r, 1, 255, true);
    open_hole(x, y, w, h);
    vga_strip_resume();
}
}  // namespace

void Vexo_Set_Pip_Position(int x, int y, int width, int height, int mode) {
    if (mode == 4) mode = 1;
    switch (mode) {
    case 0: {
        const NEXUS_Rect r = rect_of(x, y, width, height);
        set_window(g_window_VGA, &r, 1, 255, true);
        break;
    }
    case 1: full_screen(x, y, width, height); break;
    case 2: back_from_full_screen(x, y, width, height); break;
    case 3: set_window(g_window_VGA, nullptr, 1, 255, false); break;
    default: break;
    }
}

bool vga_close_full_screen_window(void) {
    if (pip_open_flag != 1) return false;
    NEXUS_VideoWindow_RemoveAllInputs(g_window_VGA_Preview);
    NEXUS_VideoWindow_Close(g_window_VGA_Preview);
    g_window_VGA_Preview = nullptr;
    pip_open_flag = 0;
    return true;
}

// The TV display scaled into the video rectangle of the back buffer, then shown with the cursor
// copied in (not blended), or without it while the TV setup menu is up.
int Disp_tv_vga(void) {
    if (g_TVtoVGA_Fresh == 0 || g_pip_status == 2) return 0;
    const short* r;
    if (g_SetupData.VGA_BG == 2) {
        if (VGA_3th_MTV_Flag() == 0) return 0;
        r = VGA_Pip_Position[3];
    } else {
        r = VGA_Pip_Position[g_pip_status == 0 ? 0 : 1];
    }
    g_TVtoVGA_Fresh = 0;
    const int x = r[0], y = r[1], w = r[2], h = r[3];
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > kScreenW || y + h > kScreenH) return 0;
    {
        OsdDrawTurn pixels(g_osd_draw_mutex);  // the player and the marquee draw the TV picture meanwhile
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_TV, 0, 0, 720, 480, nullptr, 0, 0, 0, 0, &g_surface_tbuf,
                         x, y, w, h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    }
    vga_copy(&g_surface_tbuf, g_cur_mousex, g_cur_mousey, &g_mouse_surface_bak, 0, 0, kCursor, kCursor);
    if (g_SetupFlag == 0) {
        NEXUS_SurfaceHandle* cursor = g_chang_mouse_flag != 0 ? &g_mouse_surface1 : &g_mouse_surface;
        vga_copy(cursor, 0, 0, &g_surface_tbuf, g_cur_mousex, g_cur_mousey, kCursor, kCursor);
    }
    vga_copy(&g_surface_tbuf, x, y, &g_surface_VGA, x, y, w, h);
    vga_copy(&g_mouse_surface_bak, 0, 0, &g_surface_tbuf, g_cur_mousex, g_cur_mousey, kCursor, kCursor);
    return 0;
}
