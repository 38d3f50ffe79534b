// The entry, hit test and action that the category family's song lists share, built on the
// finding pages' own list steps.
#include "vexo_vga/classic/list_family.h"

#include <cstring>

#include "core/vexo_uart.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace category_list {
void enter(const Page& page, int entry, bool always_text, bool cancel) {
    find_pages::install(page.init, page.proc, page.mouse, page.back);
    find_pages::title(page.title_row);
    g_current_search_type = page.list_type;
    // Only entry 0 starts afresh, with the typed text wiped and the list made anew; other entries
    // keep both, apart from a reverse singer search, which is restored.
    if (entry == 0) {
        memset(g_VGA_Spare_Input, 0, 11);
        VGA_Make_SongList(page.list_type, 0);
    } else if (g_singer_reverse_search_flag != 0) {
        find_pages::restore_reverse_search(false);
    }
    // Raised only around Show_VGA, so that no later paint of another page finds it set.
    g_need_show_cancell = cancel ? 1 : 0;
    Show_VGA(3);
    g_need_show_cancell = 0;
    if (always_text || entry == 1) Vexo_Show_Input_Strings();
    Show_SongList(0);
}

// A changed list ends the call before any input is looked at, so a row index chosen on the old
// list is not applied to the new one. A waiting key comes next and wins over the item under the
// cursor.
void action(int list_type) {
    if (find_pages::song_list_changed("Song del!!! and remake songlist, disp first page \n")) return;
    if (Box_Key_Borad != 0) {
        find_pages::song_list_wheel();
        return;
    }
    if (g_item_range == 1)
        find_pages::song_list_rows(true);
    else if (g_item_range == 2)
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(g_item_index, list_type);
}
}  // namespace category_list
