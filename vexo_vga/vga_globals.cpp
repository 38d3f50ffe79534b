// Globals of the touch-screen framework read by the core.
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/vexo_vga.h"

short VGA_Pip_Position[4][4] = {{425, 7, 400, 225}, {904, 27, 339, 168}, {1052, 13, 38, 33}, {847, 94, 358, 240}};
long long g_time_mouse;
std::atomic<int> g_vga_msg_start_flag{0};
unsigned int g_WaitForTouchScreenData;
std::atomic<int> g_needed_show_flag{0};  // atomic: raised by other threads
std::atomic<int> g_pip_status{0};  // key dispatcher and the TV-picture mirror write, the strip reads
SONGDATA* g_SongBuffer;
int VGA_SongListCount;
int g_current_search_type;
char g_VGA_Current_Top;
char g_VGA_Spare_Input[21];
std::atomic<int> g_pip_mode_back{0};  // as g_pip_status
int g_rotation_main_flag;
int g_first_show_vga_flag;
int g_First_mode_index;
int save_bar_rang_flag;
int g_Element;
NEXUS_SurfaceHandle g_Element_Tip_Surface[10];
NEXUS_SurfaceMemory g_Element_Tip_Mem[10];

// Page state of the classic skin (main thread unless its declaration says otherwise).
std::atomic<int> g_song_change{0}, g_singer_change{0};  // any thread sets, the main thread takes
int g_DataIndex, g_stroke_flag;
int g_First_direction = 1, g_pic_name_index, First_Pos_index;
int g_first_show_element;
int g_other_pop_flag;
int pip_open_flag;
std::atomic<int> g_needed_reshow_inquery;
std::atomic<bool> g_other_close_request;
int VGA_Inquery_Current_Page, VGA_Inquery_SongCLimit;
char g_registration_flag, g_registration_mode;
char g_Register_Number[12];
int g_collection_tmp_index;
int g_preview_x, g_preview_y, g_preview_offsetx, g_preview_offsety;
int g_preview_tipx, g_preview_tipy;
int g_preview_slide_flag, g_preview_needed_auto_slide, g_proc_preview_flag;
int g_preview_width_step;
int g_preview_song_index, g_preview_sindex_bak;
int g_old_light_index = -1;        // main thread
int g_old_other_light_index = -1;  // main thread
