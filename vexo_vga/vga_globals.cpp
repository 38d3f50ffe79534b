// Globals of the touch-screen framework read by the core.
#include "vexo_vga/vexo_vga.h"

short VGA_Pip_Position[4][4];
long long g_time_mouse;
std::atomic<int> g_vga_msg_start_flag{0};
unsigned int g_WaitForTouchScreenData;
int g_needed_show_flag;
int g_pip_status;
SONGDATA* g_SongBuffer;
int VGA_SongListCount;
int g_current_search_type;
char g_VGA_Current_Top;
char g_VGA_Spare_Input[21];
int g_pip_mode_back;
int g_rotation_main_flag;
int g_first_show_vga_flag;
int g_First_mode_index;
int save_bar_rang_flag;
int g_Element;
NEXUS_SurfaceHandle g_Element_Tip_Surface[10];
NEXUS_SurfaceMemory g_Element_Tip_Mem[10];
