// The singer list page: opened from the main page, re-opened from a singer's songs, and its
// handler for each pass. Main thread only.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "net/ftp_server.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/singer_page.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
// The frame_count value at which page keys and the controls are served; at any other value a pass
// ends after the slide handler.
constexpr int kIdle = -3;
// The category set on a fresh opening; added to '1' it gives the list type character '8'.
constexpr int kAllSingers = 7;

void install_page() {
    // Both openings compare this pointer first, so once it is set a repeated call skips the
    // install and keeps the category and the surfaces.
    VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Singer_Proc;
    VEXO_ESC_PROC = vga_3th_init_main;
    if (render_mode != 1) Change_Render_Mode(1);
    DPRINTF(1, "render_mode = %d\n", (int)render_mode);
    // No press, letter or hover of another visit carries over to the fresh page.
    singer.pic_click = singer.py_flag = singer.py_click = singer.py_click_state = -1;
    singer.opt_click_state = singer.opt_disp_i = -1;
    pingyin.del_state = pingyin.display = false;
}

// Fresh page pictures, frame and single pictures; the frame read is logged when asked.
void remake_surfaces(bool log) {
    // Surfaces are created only where a handle is null, so without this call the old ones would be
    // kept.
    singer_page_surfaces_free();
    const long bytes = singer_page_surfaces();
    if (!log) return;
    if (bytes < 0)
        DPRINTF(1, "open /mnt/vod_tolm/vexo/img_new/frame.pcx fail\n");
    else
        DPRINTF(1, "open /mnt/vod_tolm/vexo/img_new/frame.pcx OK, i = %ld\n", bytes);
}

// The fixed parts of the page: background, logo, common bar, search icons, letter bar, mode
// selector, category panel, back button and title; published whole.
void draw_page(bool progress) {
    // Surface 2 holds the bare background; copying it over surface 0 removes whatever an earlier
    // drawing left before the parts below go on top.
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    page_arc_proc(0);
    vga_3th_paint_comm_bar();
    show_search_icon_impl(0);
    show_pinyin_bar();
    mode_select_proc(0);
    const Rect& m = mode_select.pos_d[0];
    if (mode_select.bufs[0].surface != nullptr)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &mode_select.bufs[0].surface, 0, 0, m.w, m.h, &g_tmp_tbuf.surface[0],
                         m.x, m.y, m.w, m.h, &g_tmp_tbuf.surface[0], m.x, m.y, m.w, m.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    const int n = singer.opt_total;
    if (n >= 2 && n <= 10) {
        const Rect& p = singer.opt_s[n - 1];
        list_page_blend(&singer.opt_bufs[n].surface, 0, 0, p.w, p.h, p.x, p.y, true);
        const Rect& panel = singer.opt_s[10];
        list_page_blend(&singer.opt_bufs[10].surface, 0, 0, panel.w, panel.h, panel.x, panel.y);
        if (singer.opt_select >= 0 && singer.opt_select < 8) {
            const Rect& s = singer.opt_s[singer.opt_select];
            list_page_blend(&singer.opt_bufs[singer.opt_select].surface, 0, 0, s.w, s.h, s.x, s.y, true);
        }
    }
    const Rect& back = singer.other_d[3];
    list_page_blend(&singer.other_buf[3].surface, 0, 0, back.w, back.h, back.x, back.y);
    VGA_3th_show_tip(1);
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
    g_update_playsong_flag = 1;
    if (progress) Draw_Song_Progress();
    const Rect& a = singer.area;
    for (Singer_Slide& s : singer.buf)
        if (s.surface != nullptr) vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &s.surface, 0, 0, a.w, a.h);
}

void page_count() {
    // Rounds up, so a part-filled last page counts: 25 singers at 12 to a page give (25 + 11) / 12
    // = 3. With no tiles per page the old count stays, which avoids a division by zero.
    if (singer.total > 0) VGA_SingerTPage = (VGA_SingerListCount + singer.total - 1) / singer.total;
}

void clear_pictures() {
    for (NEXUS_SurfaceHandle& h : g_SingerPicture_Surface)
        if (h != nullptr) vga_3th_surface_fill(&h, Rect{0, 0, singer.area.w, singer.area.h}, 0);
}

// The page's list after the singer table was rewritten: its indices are stale, so the list is
// made again and shown from its first page.
void singer_table_changed() {
    DPRINTF(1, "Singer del!!! and remake singerlist, disp first page \n");
    singer.pic_click = -1;
    VGA_Make_SingerList_3th();
}

// Key 178 goes back a page and 181 forward, the modes 1 and 2 of Show_SingerList_3th.
// Box_Key_Borad is reset for other keys as well.
void page_key() {
    if (g_keyflag == 178) Show_SingerList_3th(1);
    if (g_keyflag == 181) Show_SingerList_3th(2);
    Box_Key_Borad = 0;
}
}  // namespace

int get_singer_limit(int page) { return singer_page_tiles(page); }

void VGA_3th_Init_Singer(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer) {
        install_page();
        singer.opt_select = kAllSingers;
        remake_surfaces(true);
    }
    draw_page(true);
    memset(g_VGA_Spare_Input, 0, 11);
    // Category 0 is type '1' and category 7 is type '8'. When the page is already installed, the
    // category chosen earlier still applies.
    g_VGA_Current_Singer_Type = (char)('1' + singer.opt_select);
    VGA_Make_SingerList(0);
    VGA_SingerCurrent_Page = 0;
    page_count();
    DPRINTF(1, "render_mode = %d\n", (int)render_mode);
    display_entry_singer_action();
    // The entry leaves its page in picture 1 and saved background in picture 0; both are wiped
    // before the list is composed for normal use.
    clear_pictures();
    Show_SingerList_3th(-1);
}

// Coming back differs from a fresh opening: the category is left as it was, the saved search terms
// and page are restored, and the tiles appear without the fly-in.
void VGA_3th_return_singer(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    display_exit_song_action();
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer) {
        install_page();
        remake_surfaces(false);
    }
    restore_search_terms();
    VGA_Make_SingerList(0);
    page_count();
    // The list may have shrunk while the singer's songs were shown.
    const int last = VGA_SingerTPage > 0 ? VGA_SingerTPage - 1 : 0;
    // Clamps the saved page into the present list: saved page 4 with 3 pages left becomes 2, and a
    // negative value becomes 0.
    VGA_SingerCurrent_Page = g_search_cur_page_bak < 0 ? 0 : g_search_cur_page_bak > last ? last : g_search_cur_page_bak;
    draw_page(false);
    clear_pictures();
    Show_SingerList_3th(-1);
}

void VGA_3th_Singer_Proc(void) {
    StopSongNameThread();
    // The exchange reads and clears the flag in one step, so a change reported during the rebuild
    // is kept for the next pass.
    if (g_singer_change.exchange(0) != 0) return singer_table_changed();
    if (Cloud_Show_Refresh_Flag != 0 || Cloud_Go_To_Home_Flag != 0) {
        VGA_Make_SingerList(0);
        Show_SingerList_3th(0);
        Cloud_Show_Refresh_Flag = 0;
        Cloud_Go_To_Home_Flag = 0;
    }
    // A key takes the whole pass; the slide and the controls wait for a pass without one.
    if (g_keyflag != 0 && frame_count == kIdle) return page_key();
    const int used = g_page_bar_flag == 1 ? 0 : new_singer_slide_proc();
    // A drag that used the event must not reach the tiles, or its release could also pick a
    // singer.
    if (used != 0 || frame_count != kIdle || slide_direction >= 0) return;
    Singer_opt_proc();
    Pingyin_del_proc();
    Singer_pingyin_proc();
    VGA_3th_Search_method(0);
    page_scroll_proc(0);
    Singer_other_proc();
    Singer_select_proc();
}
