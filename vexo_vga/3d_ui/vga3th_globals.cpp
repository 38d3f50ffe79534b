// Globals of the 3-D skin read by the core.
#include "vexo_vga/3d_ui/vga_3th.h"

int vga_setup_flag;
signed char render_3d_on;
vga_3th_main main_3th{-1};
// Until the 3-D singer page lays out its cells, a page holds its most, 16 (main thread).
vga_3th_singer singer{16};
