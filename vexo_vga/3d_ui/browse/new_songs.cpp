// The 3-D skin's new-song list, also the source of the new-song chart and the tablets' list.
#include <cstring>

#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

void VGA_3th_NewSong_Top(void) {
    g_current_search_type = 10;
    g_VGA_Current_Top = ';';
    memset(g_VGA_Spare_Input, 0, 11);
    VGA_Make_SongList(10, 0);
}
