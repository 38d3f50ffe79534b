// The song list page: its saved search and its drag-to-turn.
#include "vexo_vga/3d_ui/browse/song_list_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/vga_pages.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

char g_search_Spare_bak[21];
char g_search_Bihua_bak[11];
int g_search_type_bak;
int g_search_zibu_bak;
int g_search_cur_page_bak;

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kIdle = -3;
constexpr int kDragLimit = 30;  // pixels a drag must exceed to turn the page

// Inside the grid of the nine tiles, edges included.
bool in_tile_grid(int x, int y) {
    const Rect& first = song.sl_c[0];
    const Rect& right = song.sl_c[2];
    const Rect& last = song.sl_c[8];
    return x >= first.x && x <= right.x + right.w && y >= first.y && y <= last.y + last.h;
}

// Swipes made while a page turn still runs (main thread): where the touch began (-1 when none
// is pending) and the pages they ask for, next pages counted up and previous ones down. The turn
// follows the finger that began it; each later swipe turns one page once it has ended.
int queued_x = -1, queued_y = -1;
int queued_pages;

bool turn_running() { return frame_count != kIdle || render_3d_on != 0 || slide_direction >= 0; }

// The flip a drag asks for, or -1 while it is 30 pixels or shorter along its axis.
int drag_direction(int dx, int dy) {
    if (std::abs(dy) < std::abs(dx)) {
        if (dx > kDragLimit) return 0;
        if (dx < -kDragLimit) return 1;
    } else {
        if (dy > kDragLimit) return 2;
        if (dy < -kDragLimit) return 3;
    }
    return -1;
}

void blend_over_page(NEXUS_SurfaceHandle* src, const Rect& r) { list_page_blend(src, 0, 0, r.w, r.h, r.x, r.y); }
void blend_in_place(NEXUS_SurfaceHandle* src, const Rect& r) { list_page_blend(src, 0, 0, r.w, r.h, r.x, r.y, true); }

void install_page() {
    VEXO_CUR_INIT_PROC = VGA_3th_return_song;
    VEXO_ESC_PROC = vga_3th_init_main;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Song_Proc;
}

// The tiles come in and the three pages are built.
void show_tiles() {
    display_entry_song_action();
    Show_SongList_3th(-1);
    song.list_click = -1;
}
}  // namespace

void draw_list_page_frame(int tabs, int tip) {
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    Show_Logo();
    page_arc_proc(0);
    vga_3th_paint_comm_bar();
    show_search_icon_impl(0);
    const int strip = song.opt_total;
    if (tabs >= 0 && strip > 0 && strip < 11) {
        blend_over_page(&song.opt_bufs[strip].surface, song.opt_s[strip]);
        for (int k = 0; k < strip - 1; k++) {
            Surface& picture = tabs == 1 && k == song.opt_select ? song.opt_bufs[k] : song.opt_buf[k];
            blend_in_place(&picture.surface, song.opt_s[k]);
        }
        blend_in_place(&song.opt_buf[strip - 1].surface, song.opt_s[strip - 1]);
    }
    song_opt_reset();
    blend_over_page(&singer.other_buf[3].surface, singer.other_d[3]);
    VGA_3th_show_tip(tip);
    vga_3th_reset_pip(0);
    update_disp(0, 0, 1280, 720);
    g_update_playsong_flag = 1;
    Draw_Song_Progress();
    const Rect& a = song.area;
    for (Singer_Slide& page : singer.buf) {
        if (page.surface == nullptr) continue;
        if (tabs != -1)
            vga_3th_surface_fill(&page.surface, Rect{0, 0, a.w, a.h}, 0);
        else
            vga_copy(&g_tmp_tbuf.surface[2], a.x, a.y, &page.surface, 0, 0, a.w, a.h);
    }
}

void VGA_3th_Init_Song(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer) install_page();
    song.opt_flag = 1;
    song.opt_select = 9;  // all songs
    draw_list_page_frame(0, 0);
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    g_vga_navigation_flag = 2;
    VGA_Make_SongList_3th_Special(5, 0);
    show_tiles();
}

void VGA_3th_return_song(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Singer_Song_List) display_exit_song_action();
    install_page();
    restore_search_terms();
    VGA_Make_SongList_3th_Special(5, g_search_zibu_bak);
    // The catalogue may have shrunk while the child page was open.
    VGA_Current_Page = song_page_within_list(g_search_cur_page_bak);
    draw_list_page_frame(1, 0);
    show_tiles();
}

int song_page_within_list(int page) {
    const int last = VGA_SongTPage > 0 ? VGA_SongTPage - 1 : 0;
    return page < 0 ? 0 : page > last ? last : page;
}

void VGA_3th_Song_Proc(void) {
    if (g_song_change != 0) {
        g_song_change = 0;  // the catalogue changed: this pass does nothing else
        return;
    }
    if (Cloud_Show_Refresh_Flag != 0 || Cloud_Go_To_Home_Flag != 0) {
        // The list may have shrunk by several pages: stay on the page, or on the last one.
        const int page = VGA_Current_Page;
        VGA_Make_SongList_3th_Special(5, g_words_count);
        VGA_Current_Page = song_page_within_list(page);
        Show_SongList_3th(0);
        Cloud_Show_Refresh_Flag = 0;
        Cloud_Go_To_Home_Flag = 0;
        return;
    }
    if (!list_page_key()) list_page_touches(Song_opt_proc, song_opt_while_busy);
}

// The page turns of keys 178 (previous) and 181 (next) on a list of two pages or more while no
// effect runs; the key is used up. Whether a key was there.
bool list_page_key(void) {
    if (g_keyflag == 0 || VGA_SongTPage < 2 || frame_count != kIdle) return false;
    if (g_keyflag == 178) Show_SongList_3th(1);
    if (g_keyflag == 181) Show_SongList_3th(2);
    Box_Key_Borad = 0;
    return true;
}

void list_page_pass(const ListPagePass& page) {
    if (page.restart_song_names) RestartSongNameThread();
    if (g_song_change != 0) {
        g_song_change = 0;
        DPRINTF(1, "Song del!!! and remake songlist, disp first page \n");
        return;
    }
    if (Cloud_Show_Refresh_Flag != 0 || Cloud_Go_To_Home_Flag != 0) {
        const int shown = VGA_Current_Page;
        page.rebuild(g_words_count);
        // The list may have shrunk by more than one page.
        VGA_Current_Page = song_page_within_list(shown);
        Show_SongList_3th(0);
        Cloud_Show_Refresh_Flag = 0;
        Cloud_Go_To_Home_Flag = 0;
    }
    if (!list_page_key()) list_page_touches(page.options);
}

// The touches of a tile list page while no effect runs, then its drag.
void list_page_touches(void (*tabs)(void), void (*busy_tabs)(void)) {
    if (frame_count == kIdle && g_songlist_mode == -10) {
        if (tabs != nullptr) tabs();
        VGA_3th_Search_method(0);
        Song_select_proc();
        page_scroll_proc(1);
        Singer_other_proc();
    } else if (busy_tabs != nullptr) {
        busy_tabs();
    }
    Song_slide_proc();
}

void restore_search_terms(void) {
    memcpy(g_VGA_Spare_Input, g_search_Spare_bak, sizeof g_search_Spare_bak);
    g_VGA_Spare_Input[sizeof g_VGA_Spare_Input - 1] = '\0';
    memcpy(g_VGA_Bihua_Input, g_search_Bihua_bak, sizeof g_search_Bihua_bak);
    g_VGA_Bihua_Input[sizeof g_VGA_Bihua_Input - 1] = '\0';
    g_vga_navigation_flag = g_search_type_bak;
    g_words_count = g_search_zibu_bak;
}

void save_search_terms(void) {
    memcpy(g_search_Spare_bak, g_VGA_Spare_Input, sizeof g_search_Spare_bak);
    memcpy(g_search_Bihua_bak, g_VGA_Bihua_Input, sizeof g_search_Bihua_bak);
    g_search_type_bak = g_vga_navigation_flag;
    g_search_zibu_bak = g_words_count;
    g_search_cur_page_bak = VGA_Current_Page;
}

// The pages the swipes made during a turn ask for, once it has ended: the list moves on by all
// of them at once.
void turn_queued_pages() {
    if (queued_pages == 0 || turn_running() || VGA_SongTPage < 2) return;
    const int n = VGA_SongTPage;
    VGA_Current_Page = ((VGA_Current_Page + queued_pages) % n + n) % n;
    Show_SongList_3th(0);
}

// A drag of a touch that began during a turn: past the limit it is one swipe, kept for later.
void queue_swipe(int x, int y) {
    const int dir = drag_direction(x - queued_x, y - queued_y);
    if (dir < 0) return;
    queued_pages += (dir & 1) != 0 ? 1 : -1;  // left and up: the next page
    queued_x = queued_y = -1;
    song.list_click = -1;
    singer.py_click_state = -1;
}

void song_swipes_forget(void) { queued_pages = 0; }

namespace {
// The flip the finger asks for from where it went down on the tiles to (x, y), -1 for none.
int drag_from_press(int x, int y) {
    return g_save_mousex >= 0 && g_save_mousey >= 0 ? drag_direction(x - g_save_mousex, y - g_save_mousey) : -1;
}
}  // namespace

bool song_release_ends_a_drag(int x, int y) {
    return drag_from_press(x, y) >= 0 || (queued_x >= 0 && drag_direction(x - queued_x, y - queued_y) >= 0);
}

void Song_slide_proc(void) {
    turn_queued_pages();
    if (g_msflag == 0) return;
    const int event = g_msflag & 0x0F;
    if (event == EV_DOWN) {
        const int x = g_cur_mousex, y = g_cur_mousey;
        if (g_mouse_release_flag == 0 && in_tile_grid(x, y)) {
            // A touch during a turn does not take the turn over: its swipe waits.
            if (turn_running()) {
                queued_x = x;
                queued_y = y;
            } else {
                g_save_mousex = x;
                g_save_mousey = y;
            }
        }
        g_mouse_release_flag = 1;
        if (queued_x >= 0 && VGA_SongTPage >= 2) queue_swipe(x, y);
        if (frame_count != kIdle) render_3d_on = 1;
        if (render_3d_on == 0 && frame_count == kIdle && g_save_mousex >= 0 && g_save_mousey >= 0 && VGA_SongTPage >= 2) {
            const int dx = x - g_save_mousex, dy = y - g_save_mousey;
            const int dir = drag_direction(dx, dy);
            if (dir >= 0) Set_Direction_Mode((char)dir);
            if (std::abs(dx) > kDragLimit || std::abs(dy) > kDragLimit) {
                song.list_click = -1;
                singer.py_click_state = -1;
                render_3d_on = 1;
            }
        }
    } else if (event == EV_UP && g_mouse_release_flag == 1) {
        g_mouse_release_flag = 0;
        if (queued_x >= 0 && VGA_SongTPage >= 2) queue_swipe(g_cur_mousex, g_cur_mousey);
        const int dir = drag_from_press(g_cur_mousex, g_cur_mousey);
        if (render_3d_on == 0 && frame_count == kIdle && VGA_SongTPage >= 2 && dir >= 0) {
            Set_Direction_Mode((char)dir);
            render_3d_on = 1;
        }
        g_save_mousex = -1;
        g_save_mousey = -1;
        queued_x = queued_y = -1;
        song.list_click = -1;
    }
}
