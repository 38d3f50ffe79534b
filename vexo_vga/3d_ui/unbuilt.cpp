// 3-D skin services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "vexo_vga/3d_ui/vga_3th.h"

void vga_3th_init(int) { UNBUILT(); }
void vga_3th_read_preview_icon(int) { UNBUILT(); }
void VGA_3th_Update_Cloud_Downlist_Count(int) { UNBUILT(); }
