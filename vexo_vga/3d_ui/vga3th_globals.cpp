// Globals of the 3-D skin read by the core.
#include "vexo_vga/3d_ui/vga_3th.h"

int vga_setup_flag;
signed char render_3d_on;
vga_3th_main main_3th{-1};
char g_HWMsg_Input[41];
char g_hw_msg_show_count = 5;
