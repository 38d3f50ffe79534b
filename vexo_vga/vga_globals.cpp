// Globals of the touch-screen framework read by the core.
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/vexo_vga.h"

short VGA_Pip_Position[4][4];
long long g_time_mouse;
int g_vga_msg_start_flag;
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
int g_old_light_index = -1;        // main thread
int g_old_other_light_index = -1;  // main thread
