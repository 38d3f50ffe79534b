// The entry, hit test and action that the category family's song lists share.
#include "vexo_vga/classic/list_family.h"

#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace category_list {
namespace {
void restore_search_state() {
    memcpy(g_VGA_Spare_Input, g_VGA_Spare_Input_Bak, 21);
    memcpy(g_VGA_Bihua_Input, g_VGA_Bihua_Input_Bak, 11);
    g_vga_navigation_flag = g_vga_navigation_flag_bak;
    VGA_Make_SongList(g_current_search_type, 0);
    VGA_Current_Page = VGA_Current_Page_Bak;
    g_singer_reverse_search_flag = 0;
}
}  // namespace

void enter(const Page& page, int entry, bool always_text, bool cancel) {
    VEXO_CUR_INIT_PROC = page.init;
    VEXO_CUR_PROC = page.proc;
    VEXO_CUR_PROC_MOUSE = page.mouse;
    VEXO_ESC_PROC = page.back;
    g_VGA_Current_tips = const_cast<char*>(g_VGA_String_Tip[page.title_row][g_Language_Index]);
    g_current_search_type = page.list_type;
    if (entry == 0) {
        memset(g_VGA_Spare_Input, 0, 11);
        VGA_Make_SongList(page.list_type, 0);
    } else if (g_singer_reverse_search_flag != 0) {
        restore_search_state();
    }
    g_need_show_cancell = cancel ? 1 : 0;
    Show_VGA(3);
    g_need_show_cancell = 0;
    if (always_text || entry == 1) Vexo_Show_Input_Strings();
    Show_SongList(0);
}

void mark_slide_area(void) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    const int left = VGA_SongListP[0][0], top = VGA_SongListP[0][1], bottom = VGA_SongListP[8][1] + 32;
    if ((left < x && x < left + 600 && top < y && y < bottom) || g_slide_area_flag_bak > 0) g_slide_area_flag = 1;
}

void mouse(void) {
    mark_slide_area();
    Vexo_VGA_Song_List_Page_Operation();
}

void action(int list_type) {
    if (g_song_change != 0) {
        g_song_change = 0;
        DPRINTF(1, "Song del!!! and remake songlist, disp first page \n");
        VGA_Make_SongList(g_current_search_type, g_words_count);
        Show_SongList(0);
        return;
    }
    if (Box_Key_Borad != 0) {
        if (Box_Key_Borad == 178) Show_SongList(1);
        if (Box_Key_Borad == 181) Show_SongList(2);
        Box_Key_Borad = 0;
        return;
    }
    const int k = g_item_index, n = VGA_SongCLimit;
    if (g_item_range == 2) {
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(k, list_type);
        return;
    }
    if (g_item_range != 1) return;
    if (k < n || (k >= 100 && k < n + 100)) {
        Vexo_VGA_Select_Song(k, 0);
    } else if (k == 9 || k == 10) {
        Show_SongList(k - 8);
    } else {
        // The row buttons: play next, favourites, the Korean column, preview.
        for (int band = 0; band < 4; band++) {
            const int first = 11 + 9 * band;
            if (k >= first && k < first + n) {
                Vexo_VGA_Select_Song(k, band + 1);
                return;
            }
        }
    }
}
}  // namespace category_list
