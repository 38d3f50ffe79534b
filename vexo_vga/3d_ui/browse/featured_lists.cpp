// The song lists of the featured categories and of the featured song types, as 3 x 3 song tiles.
// A category's list goes back to the featured-category page; a song type's to the main page.
// Main thread only.
#include <cstdio>
#include <cstring>

#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kNoTitle = 13;

void install_category_list() {
    VEXO_CUR_INIT_PROC = vga_3th_tese_cmd;
    VEXO_CUR_PROC_MOUSE = VGA_3th_TeseSong_Proc;
    VEXO_ESC_PROC = VGA_3th_Init_Tese;
}

void install_song_type_page() {
    VEXO_CUR_INIT_PROC = VGA_3th_Init_special_song;
    VEXO_CUR_PROC_MOUSE = VGA_3th_special_song_proc;
    VEXO_ESC_PROC = vga_3th_init_main;
}

// A code with the high bit set lists by song type, any other by song mode.
int song_type_list() { return (signed char)g_VGA_Current_Songtype < 0 ? 15 : 7; }

// The title kind of the song-type code.
int song_type_title() {
    switch ((unsigned char)g_VGA_Current_Songtype) {
    case 'C': return 9;
    case 'A': return 10;
    case 'D': return 11;
    case 152: return 8;
    default: return kNoTitle;
    }
}

void show_tiles() {
    display_entry_song_action();
    Show_SongList_3th(0);
    song.list_click = -1;
}
}  // namespace

void vga_3th_tese_cmd(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC != vga_3th_tese_cmd) {
        install_category_list();
        if (render_mode != 0) Change_Render_Mode(0);
    }
    draw_list_page_frame(-2, 2);
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    g_current_search_type = 14;
    g_vga_navigation_flag = 2;
    VGA_Make_SongList_3th_Special(14, 0);
    if (g_search_cur_page_bak > 0) {
        // The catalogue may have shrunk while a child page was open.
        VGA_Current_Page = song_page_within_list(g_search_cur_page_bak);
        g_search_cur_page_bak = -1;
    }
    show_tiles();
}

void VGA_3th_return_tese_song_list(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    display_exit_song_action();
    VGA_Current_Page = g_search_cur_page_bak;
    vga_3th_tese_cmd(g_VGA_Current_Special_index);
}

void VGA_3th_TeseSong_Proc(void) { list_page_pass({.restart_song_names = true}); }

void VGA_3th_Init_special_song(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (VEXO_CUR_INIT_PROC != VGA_3th_Init_special_song) install_song_type_page();
    draw_list_page_frame(-1, song_type_title());
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    VGA_Make_SongList(song_type_list(), 0);
    show_tiles();
}

void VGA_3th_return_special_song(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    display_exit_song_action();
    install_song_type_page();
    restore_search_terms();
    VGA_Make_SongList(song_type_list(), g_search_zibu_bak);
    // The catalogue may have shrunk while the child page was open.
    VGA_Current_Page = song_page_within_list(g_search_cur_page_bak);
    draw_list_page_frame(-1, song_type_title());
    show_tiles();
}

void VGA_3th_special_song_proc(void) { list_page_pass({}); }
