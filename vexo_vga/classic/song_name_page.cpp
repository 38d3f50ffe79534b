// The song-name page: the whole catalogue as a song list, narrowed by the search keypad; a tap
// on a row's singer opens that singer's songs and Back returns with the search as it was.
// Main thread.
#include <cstring>

#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kAllSongs = 2;
}

void Vexo_VGA_Init_Spare(int entry) {
    FIND_PAGE_TRACE();
    find_pages::install(Vexo_VGA_Init_Spare, Vexo_VGA_Proc_Spare, Vexo_VGA_Proc_Spare_Mouse, Vexo_VGA_Init_Main);
    find_pages::title(9);
    g_current_search_type = kAllSongs;
    if (entry == 0) {
        memset(g_VGA_Spare_Input, 0, 11);
        VGA_Make_SongList(kAllSongs, 0);
    } else if (entry == 1 && g_singer_reverse_search_flag != 0) {
        find_pages::restore_reverse_search(true);
    }
    Show_VGA(3);
    Vexo_Show_Input_Strings();
    Show_SongList(0);
}

void Vexo_VGA_Proc_Spare_Mouse(void) { find_pages::song_list_hit(); }

void Vexo_VGA_Proc_Spare(void) {
    find_pages::song_list_action("*****Song del!!! and remake songlist, disp first page***** \n", kAllSongs, true);
}
