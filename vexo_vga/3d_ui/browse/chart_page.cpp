// The carousel page of the charts: its opening with the discs flying in, its redraw in place as
// a fan of chart cards, and its hit test. Main thread only.
#include "vexo_vga/3d_ui/browse/chart_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "gl/gl_3d.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kDragSlack = 60;

bool g_top_dragging;  // the carousel was set turning by this drag (main thread)

bool has_press_point() { return g_save_mousex != -1 || g_save_mousey != -1; }
void forget_press_point() { g_save_mousex = g_save_mousey = -1; }

// The back button lit or plain over the page background, lifted by lift pixels, when the
// pointer came onto it or left it.
void back_hover(int lift) {
    const Rect& r = singer.other_d[3];
    const bool on = pointer_in(r);
    if (on) g_chang_mouse_flag = 1;
    if (on == singer.back_hili) return;
    singer.back_hili = on;
    Surface& pic = on ? singer.other_bufs[3] : singer.other_buf[3];
    list_page_blend(&pic.surface, 0, 0, r.w, r.h, r.x, r.y - lift);
    update_disp(r.x, r.y - lift, r.w, r.h);
}

// Background, logo and common bar; in place also the arc buttons and the digital volume.
void compose_page(bool in_place) {
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    if (in_place) {
        page_arc_proc(0);  // also copies the page into the back buffer
        vga_3th_paint_comm_bar();
        return;
    }
    vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    for (int i = 0; i < comm.total && i < 15; i++) show_comm_icon(i);
    vga_3th_comm_vol(0);
}

// The main thread drives the compositor until the renderer puts the discs at rest. A loaded
// machine draws the flight slowly, and discs left half-way would stay so, so the wait runs
// while frames come; a renderer that stops drawing, or never brings the discs to rest, must
// not hold the main loop.
void run_entry_effect() {
    const unsigned first = gl_frames_shown();
    unsigned seen = first;
    uint64_t last_frame = plat_clock_ms();
    while (render_3d_on == 1) {
        const unsigned shown = gl_frames_shown();
        if (shown != seen) {
            seen = shown;
            last_frame = plat_clock_ms();
        }
        if (plat_clock_ms() - last_frame >= kTopEntryLimitMs || shown - first >= kTopEntryMaxFrames) {
            DPRINTF(1, "chart discs not at rest after %u frames, none for %u ms: entry effect stopped\n",
                    shown - first, (unsigned)(plat_clock_ms() - last_frame));
            render_3d_on = 0;
            break;
        }
        g_save_mousex = g_save_mousey = -1;
        Render_3D_ES20();
        plat_sleep_us(1000);
    }
    Flush_uart_data();
}

void redraw_in_place() {
    compose_page(true);
    for (int n = 1; n < singer.other_total && n < 5; n++) {
        if (n == 2) continue;
        Rect r = singer.other_d[n];
        if (n == 3) r.y = 550;
        list_page_blend(&singer.other_buf[n].surface, 0, 0, r.w, r.h, r.x, r.y, true);
    }
    for (Singer_Slide& s : singer.buf)
        if (s.surface != nullptr) vga_3th_surface_fill(&s.surface, Rect{0, 0, song.area.w, song.area.h}, 0);
    disp_top_page();
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
    g_update_playsong_flag = 1;
    Draw_Song_Progress();
}

// The chart card of slot s composed at its rectangle of the page background.
void compose_card(int s, bool current) {
    const Rect& d = top_song.icon_d[s];
    const Rect& disc = top_song.icon_d[11];
    if (top_song.pcx_data[s] != nullptr && top_song.buf[0].surface != nullptr) {
        NEXUS_SurfaceMemory m;
        NEXUS_Surface_GetMemory(top_song.buf[0].surface, &m);
        const Rect& b = top_song.icon_d[0];
        pcx_to_buf(static_cast<unsigned char*>(m.buffer), top_song.pcx_data[s], nullptr,
                   (size_t)top_song.file_size[s], (size_t)b.w * (size_t)b.h);
        NEXUS_Surface_Flush(top_song.buf[0].surface);
    }
    vga_copy(&top_song.buf[0].surface, 0, 0, &g_tmp_tbuf.surface[0], d.x, d.y, d.w, d.h);
    vga_blend(&top_song.buf[11].surface, 0, 0, disc.w, disc.h, &g_tmp_tbuf.surface[0], disc.x - (current ? 0 : 10),
              disc.y, disc.w, disc.h, false);
    char text[64];
    snprintf(text, sizeof text, "%s", TOP_3th[s] != nullptr && strlen(TOP_3th[s]) >= 2 ? TOP_3th[s] + 2 : "");
    const int tw = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    const int w = tw < disc.w ? tw : disc.w;
    const int x = current ? disc.x + (disc.w - w) / 2 : disc.x;
    if (w > 0)
        vga_blend(vga_3th_song_text_surface(), 0, 0, tw, 32, &g_tmp_tbuf.surface[0], x, disc.y + disc.h / 2 - 16, w, 32,
                  false);
    for (int r = 0; r < 8 && top_song.songname[s][r][0] != '\0'; r++) {
        const int y = top_song.icon_d[12 + r].y;
        snprintf(text, sizeof text, "%d.", r + 1);
        int n = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, top_song.songlanguage[s][r]);
        if (n > 0)
            vga_blend(vga_3th_song_text_surface(), 0, 0, n, 32, &g_tmp_tbuf.surface[0], top_song.icon_d[0].x + 20, y,
                      n * 20 / 32, 20, false);
        snprintf(text, sizeof text, current ? "%s" : "%.6s", top_song.songname[s][r]);
        n = str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, top_song.songlanguage[s][r]);
        if (n > 0)
            vga_blend(vga_3th_song_text_surface(), 0, 0, n, 32, &g_tmp_tbuf.surface[0], top_song.icon_d[0].x + 40,
                      y - 4, n * 20 / 32, 24, false);
    }
}
}  // namespace

// The portrait window of each disc at rest by carousel position, as the renderer draws the
// discs: the 130 x 131 window at (39, 37) of the 357 x 232 disc picture, scaled with its disc.
const Rect top_rect[9] = {{778, 299, 111, 111}, {987, 190, 91, 92}, {834, 111, 77, 77},
                          {663, 75, 70, 71},    {466, 75, 70, 71},  {281, 111, 76, 77},
                          {97, 190, 91, 92},    {264, 299, 110, 111}, {501, 401, 129, 131}};

void top_page_reset_press(void) {
    g_top_dragging = false;
    forget_press_point();
    singer.back_hili = false;
    top_list_reset_press();
}

void VGA_3th_Init_Top(int) {
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Top) {
        redraw_in_place();
        return;
    }
    VEXO_ESC_PROC = vga_3th_init_main;
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Top;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Top_Proc;
    singer.back_hili = false;
    g_top_dragging = false;
    compose_page(false);
    update_disp(0, 0, 1280, 720);
    step_index = 0;
    Change_Render_Mode(8);
    run_entry_effect();
}

void disp_top_page(void) {
    VGA_3th_show_tip(5);
    top_song.disp_x = 50;
    top_song.disp_w = (1000 - top_song.icon_d[0].w) / 7;
    const int cur = top_song.cur_top_index;
    const int x0 = top_song.disp_x, step = top_song.disp_w;
    int order[8], placed = 0;
    for (int s = 0; s < 8; s++)
        if (s != cur) order[placed++] = s;
    order[placed++] = cur;
    int n = 0;
    for (int k = 0; k < placed && k < top_song.total; k++) {
        const int s = order[k];
        const bool current = s == cur;
        compose_card(s, current);
        const Rect& d = top_song.icon_d[s];
        int x, y = d.y + 100, sw = step + 15, dw = step + 15, dh = d.h - 100;
        if (current) {
            x = x0 + 4 * step, y = d.y, sw = d.w, dw = d.w, dh = d.h;
        } else if (n < 4) {
            x = x0 + n++ * step;
        } else if (n == top_song.total - 2) {
            x = x0 + n * step + d.w, sw = d.w, dw = d.w - 100;
        } else {
            x = x0 + n++ * step + d.w;
        }
        vga_blend(&g_tmp_tbuf.surface[0], d.x, d.y, sw, d.h, &g_surface_tbuf, x, y, dw, dh, false);
    }
    g_current_search_type = 10;
    g_VGA_Current_Top = top_3th_index[cur];
    memset(g_VGA_Spare_Input, 0, 11);
    VGA_Make_SongList(10, 0);
    VGA_Current_Page = 0;
    VGA_SongTPage = top_page_count(VGA_SongListCount);
    Show_TopSong_list_3th(0);
    update_disp(x0, top_song.icon_d[0].y, (3 * step + top_song.icon_d[0].w - 50) * 2, top_song.icon_d[0].h);
}

void VGA_3th_Top_Proc(void) {
    if (g_song_change != 0) {
        g_song_change = 0;
        DPRINTF(1, "Song del!!! and remake songlist, disp first page \n");
        return;
    }
    Cloud_Show_Refresh_Flag = 0;
    const int event = g_msflag & 0x0F;
    const int x = g_cur_mousex, y = g_cur_mousey;
    const bool on_back = pointer_in(singer.other_d[3]);
    if (x >= 60 && x <= 1200 && y >= 60 && y <= 630) {
        if (event == EV_DOWN) {
            if (!has_press_point()) {
                g_save_mousex = x;
                g_save_mousey = y;
            } else if (abs(x - g_save_mousex) > kDragSlack || abs(y - g_save_mousey) > kDragSlack) {
                if (!g_top_dragging) Change_Render_Mode(8);
                g_top_dragging = true;
                render_3d_on = 1;  // the renderer turns the carousel with the pointer
            }
        } else if (event == EV_UP && has_press_point()) {
            press_flag = false;
            if (abs(x - g_save_mousex) > kDragSlack || abs(y - g_save_mousey) > kDragSlack) {
                g_top_dragging = false;
            } else {
                const int code = get_icon_index(0);
                const bool turning = render_3d_on != 0;
                if ((code < '1' || turning) && on_back) {
                    singer.back_hili = false;
                    forget_press_point();
                    VEXO_ESC_PROC(1);
                    return;
                }
                if (code >= '1' && !turning) {
                    g_chang_mouse_flag = 1;
                    g_VGA_Current_Top = (char)code;
                    render_3d_on = 0;
                    forget_press_point();
                    init_top_song_list(0);
                    return;
                }
            }
            forget_press_point();
        }
    } else if (event == EV_UP) {
        press_flag = false;
        forget_press_point();
        if (on_back || get_icon_index(0) >= '1') g_chang_mouse_flag = 1;
    }
    if (event != 0) back_hover(10);
}
