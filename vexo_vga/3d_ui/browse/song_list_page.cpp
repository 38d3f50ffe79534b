// The song list page: its saved search and its drag-to-turn.
#include "vexo_vga/3d_ui/browse/song_list_page.h"

#include <cstdlib>
#include <cstring>

#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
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
}  // namespace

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
    if (g_keyflag != 0 && VGA_SongTPage >= 2 && frame_count == kIdle) {
        if (g_keyflag == 178) Show_SongList_3th(1);
        if (g_keyflag == 181) Show_SongList_3th(2);
        Box_Key_Borad = 0;
        return;
    }
    if (frame_count == kIdle && g_songlist_mode == -10) {
        Song_opt_proc();
        VGA_3th_Search_method(0);
        Song_select_proc();
        page_scroll_proc(1);
        Singer_other_proc();
    }
    Song_slide_proc();
}

void save_search_terms(void) {
    memcpy(g_search_Spare_bak, g_VGA_Spare_Input, sizeof g_search_Spare_bak);
    memcpy(g_search_Bihua_bak, g_VGA_Bihua_Input, sizeof g_search_Bihua_bak);
    g_search_type_bak = g_vga_navigation_flag;
    g_search_zibu_bak = g_words_count;
    g_search_cur_page_bak = VGA_Current_Page;
}

void Song_slide_proc(void) {
    if (g_msflag == 0) return;
    const int event = g_msflag & 0x0F;
    if (event == EV_DOWN) {
        const int x = g_cur_mousex, y = g_cur_mousey;
        if (g_mouse_release_flag == 0 && in_tile_grid(x, y)) {
            g_save_mousex = x;
            g_save_mousey = y;
        }
        g_mouse_release_flag = 1;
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
        g_save_mousex = -1;
        g_save_mousey = -1;
        song.list_click = -1;
    }
}
