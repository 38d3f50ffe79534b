// 3-D skin services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "vexo_vga/3d_ui/vga_3th.h"

void vga_3th_init(int) { UNBUILT(); }
void vga_3th_read_preview_icon(int) { UNBUILT(); }
void VGA_3th_Update_Cloud_Downlist_Count(int) { UNBUILT(); }
void VGA_3th_Reload_PlayList_BackupData(char*) { UNBUILT(); }
void VGA_3th_Reset_PlayList_BackupData(void) { UNBUILT(); }
void VGA_3th_Add_PlayList_BackupData(int) { UNBUILT(); }
void vga_3th_comm_vol(int) { UNBUILT(); }
// Until the icon bar is built: where area 2 of the strip ends with its stored width.
int vga_3th_strip_icon_x(void) {
    UNBUILT();
    return 290 + 368 + 10;
}
NEXUS_SurfaceHandle* vga_3th_song_text_surface(void) {
    UNBUILT();
    return nullptr;
}
int str_to_buf(int, char*, unsigned, unsigned, char) {
    UNBUILT();
    return 0;
}
