// Touch-screen services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/frame/vga_painter.h"

// The advertisement window's size, set by the touch setup pages once they are built.
int adv_window_w = 1280, adv_window_h = 720;
void Vexo_Show_Light_Ico(int, int index) {
    UNBUILT();
    if (index == -2) g_old_light_index = -1;
}
void vga_keypad_repaint(int) { UNBUILT(); }
int cloud_update_program(void) { UNBUILT(); return -1; }
int unpack_cloud_ad(void) { UNBUILT(); return 0; }
void proc_qifen(int) { UNBUILT(); }

// Pages, gestures and drawing the pointer dispatcher calls.
void Vexo_Proc_Common_Mouse(void) { UNBUILT(); }
void Vexo_Proc_Common(void) { UNBUILT(); }
void Song_Select_Move_Proc(int) { UNBUILT(); }
void Vexo_VGA_Select_Song(int, int) { UNBUILT(); }
void Disp_preview_tip(int) { UNBUILT(); }
void Preview_Exit(void) { UNBUILT(); }
void Vexo_VGA_Proc_Singer1(void) { UNBUILT(); }
void Vexo_VGA_Proc_Inquery(void) { UNBUILT(); }
void Vexo_VGA_Proc_Collection_Slist(void) { UNBUILT(); }
void Vexo_Check_HandWrite_Time(void) { UNBUILT(); }
// The handwriting pad records nothing yet; its rectangle and state are set by the pages that
// place it (main thread).
void Vexo_VGA_Proc_Handwrite_Mouse(void) { UNBUILT(); }
int hand_x1 = 879, hand_y1 = 358, hand_x2 = 1264, hand_y2 = 585;
int g_save_back;
uint16_t g_wResult[21];
void Vexo_VGA_Collection_Add(int) { UNBUILT(); }
void Vexo_VGA_Init_Collection(int) { UNBUILT(); }

// State the page painter reads and resets, owned by the pages that set it (main thread).
char* g_VGA_Current_tips;
int g_needed_show_playered, g_need_show_cancell, g_search_singer_flag;
int g_words_count, g_handwrite_words_count;
// Pages the main page opens.
void Vexo_VGA_Init_Spare(int) { UNBUILT(); }
void Vexo_VGA_Init_Singer(int) { UNBUILT(); }
void Vexo_VGA_Init_Language(int) { UNBUILT(); }
void Vexo_VGA_Init_Advance(int) { UNBUILT(); }
void Vexo_VGA_Init_Top(int) { UNBUILT(); }
void Vexo_VGA_Proc_Other(void) { UNBUILT(); }
