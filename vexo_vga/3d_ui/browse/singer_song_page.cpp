// The songs of one singer (g_VGA_NSinger) as 3 x 3 song tiles, opened from a tile's singer, the
// singer list, a search or the ordered songs; its back button returns to the page it was opened
// over. Main thread only.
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
// The back handler for the page the singer's songs are opened over (its input handler).
void (*singer_songs_back(void (*opener)(void)))(int) {
    struct Back {
        void (*opener)(void);
        void (*back)(int);
    };
    static constexpr Back kBack[] = {
        {VGA_3th_Super_Search_proc, vga_3th_init_main},
        {VGA_3th_Song_Proc, VGA_3th_return_song},
        {VGA_3th_NewSong_Proc, VGA_3th_return_newsong},
        {VGA_3th_special_song_proc, VGA_3th_return_special_song},
        {VGA_3th_Movie_Proc, VGA_3th_Return_FavorMovie},
        {VGA_3th_XiQu_Proc, VGA_3th_Return_Favorxiqu},
        {vga_3th_proc_main_mouse, vga_3th_init_main},
        {VGA_3th_TeseSong_Proc, VGA_3th_return_tese_song_list},
        {VGA_3th_Singer_Proc, VGA_3th_return_singer},
    };
    for (const Back& b : kBack)
        if (b.opener == opener) return b.back;
    return VEXO_ESC_PROC_bak;
}
}  // namespace


void VGA_3th_Init_Singer_Song_List(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    const bool from_singers = VEXO_CUR_PROC_MOUSE == VGA_3th_Singer_Proc;
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Singer_Song_Proc) {
        void (*const opener)(void) = VEXO_CUR_PROC_MOUSE;
        if (opener == VGA_3th_WUQU_Proc) VEXO_ESC_PROC_bak = VEXO_ESC_PROC;
        if (opener == vga_3th_proc_main_mouse) g_need_chang_msg = 1;
        if (from_singers) g_search_cur_page_bak = VGA_SingerCurrent_Page;
        VEXO_ESC_PROC = opener == VGA_3th_WUQU_Proc ? VGA_3th_Return_WUQU : singer_songs_back(opener);
        song.list_click = -1;
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Singer_Song_List;
        VEXO_CUR_PROC_MOUSE = VGA_3th_Singer_Song_Proc;
        if (render_mode != 0) Change_Render_Mode(0);
    }
    // The singer's category and name head the page only over the singer list.
    draw_list_page_frame(-1, VEXO_ESC_PROC == VGA_3th_return_singer ? 1 : 7);
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    g_current_search_type = 1;
    VGA_Make_SongList(1, 0);
    g_search_singer_flag = 0;
    g_show_song_list_type = 1;
    display_entry_song_action();
    Show_SongList_3th(0);
    song.list_click = -1;
}

void VGA_3th_Singer_Song_Proc(void) {
    if (g_song_change != 0) {
        g_song_change = 0;
        DPRINTF(1, "song change\n");
        return;
    }
    if (Cloud_Show_Refresh_Flag != 0 || Cloud_Go_To_Home_Flag != 0) {
        const int page = VGA_Current_Page;
        VGA_Make_SongList(1, 0);
        // The list may have shrunk by several pages.
        VGA_Current_Page = song_page_within_list(page);
        Show_SongList_3th(0);
        Cloud_Show_Refresh_Flag = 0;
        Cloud_Go_To_Home_Flag = 0;
    }
    if (!list_page_key()) list_page_touches();
}
