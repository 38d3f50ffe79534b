// The new songs as 3 x 3 song tiles, opened from the main page, and the new-song list the charts
// and the tablets rank. Main thread only.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "net/ftp_server.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
// The list of new songs: the search input emptied, the method kept.
void make_new_song_list() {
    g_current_search_type = 10;
    g_VGA_Current_Top = ';';
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    VGA_Make_SongList(10, 0);
}

void install_new_song_page() {
    VEXO_CUR_INIT_PROC = VGA_3th_Init_NewSong;
    VEXO_CUR_PROC_MOUSE = VGA_3th_NewSong_Proc;
    VEXO_ESC_PROC = vga_3th_init_main;
}
}  // namespace

void VGA_3th_Init_NewSong(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_NewSong) install_new_song_page();
    draw_list_page_frame(-1, 3);
    make_new_song_list();
    display_entry_song_action();
    Show_SongList_3th(0);
    song.list_click = -1;
}

void VGA_3th_return_newsong(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    display_exit_song_action();
    install_new_song_page();
    restore_search_terms();
    // The singer's songs left their own query type; the search panel lists by this one.
    g_current_search_type = 10;
    VGA_Make_SongList(10, g_search_zibu_bak);
    // The catalogue may have shrunk while the singer's songs were shown.
    VGA_Current_Page = song_page_within_list(g_search_cur_page_bak);
    draw_list_page_frame(-1, 3);
    Show_SongList_3th(0);
    song.list_click = -1;
}

void VGA_3th_NewSong_Proc(void) {
    if (g_song_change != 0) {
        g_song_change = 0;
        DPRINTF(1, "song change\n");
        return;
    }
    if (Cloud_Show_Refresh_Flag != 0) {
        const int page = VGA_Current_Page;
        make_new_song_list();
        VGA_Current_Page = song_page_within_list(page);
        Show_SongList_3th(0);
        Cloud_Show_Refresh_Flag = 0;
        return;
    }
    if (!list_page_key()) list_page_touches();
}

void VGA_3th_NewSong_Top(void) { make_new_song_list(); }
