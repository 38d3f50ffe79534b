// The page contract and the press state of the pointer dispatcher (main thread only).
#include "vexo_vga/frame/vga_pointer.h"

// Holds the handler pointers through which a pass reaches the current page, and the press and
// timing state kept between passes.
void (*VEXO_CUR_INIT_PROC)(int entry);
void (*VEXO_CUR_PROC)(void);
void (*VEXO_CUR_PROC_MOUSE)(void);
void (*VEXO_ESC_PROC)(int entry);
void (*VEXO_ESC_PROC_BAK)(int entry);
void (*VEXO_CUR_PROC_BAK)(void);
void (*VEXO_CUR_PROC_MOUSE_BAK)(void);
void (*VEXO_ESC_PROC_BAK1)(int entry);
void (*VEXO_CUR_PROC_BAK1)(void);
void (*VEXO_CUR_PROC_MOUSE_BAK1)(void);
// The screen stack copies these three back when it returns to the saved page.
void (*VEXO_ESC_PROC_bak)(int entry);
void (*VEXO_CUR_INIT_PROC_bak)(int entry);
void (*VEXO_CUR_PROC_MOUSE_bak)(void);

// Status, x and y motion; status 0x18 with x 250 moves left by (256 - 250) & 127 = 6.
unsigned char mdata[3];
int g_item_range, g_item_index;
int g_slide_area_flag;
short g_page_bar_flag;

std::atomic<int> g_save_mousex{-1}, g_save_mousey{-1};  // main thread writes, the renderer reads
int g_item_index_bak = -1, g_item_range_bak = -1;
int g_slide_area_flag_bak = -1;
int g_mouse_release_flag;
int g_mouse_move_dist;
int g_slide_flag = -1;
int g_begin_slide_flag;
int g_begin_slide_start_x;
struct timeval g_Slid_time_start;

long long g_time_mouse_auto_chang_to_fullscreen;
long long g_time_bg_to;
// When the tip was drawn, 0 for none; it is blanked after 3000 ms.
long long g_tip_time_out;
int g_tip_x = 100, g_tip_y = 77;
