// Globals of the touch-screen framework read by the core.
#include "vexo_vga/vexo_vga.h"

short VGA_Pip_Position[4][4];
long long g_time_mouse;
int g_vga_msg_start_flag;
unsigned int g_WaitForTouchScreenData;
int g_needed_show_flag;
int g_pip_status;
int g_pip_mode_back;
VGA_Tbuf g_tmp_tbuf;
