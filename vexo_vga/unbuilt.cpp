// Touch-screen services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/classic/rotation_main.h"

// The advertisement window's size, set by the touch setup pages once they are built.
int adv_window_w = 1280, adv_window_h = 720;
void Vexo_Show_Light_Ico(int, int index) {
    UNBUILT();
    if (index == -2) g_old_light_index = -1;
}
int cloud_update_program(void) { UNBUILT(); return -1; }
int unpack_cloud_ad(void) { UNBUILT(); return 0; }
void proc_qifen(int) { UNBUILT(); }

// Pages, gestures and drawing the pointer dispatcher calls.
void Vexo_Proc_Common_Mouse(void) { UNBUILT(); }
void Vexo_Proc_Common(void) { UNBUILT(); }
void Song_Select_Move_Proc(int) { UNBUILT(); }
void Vexo_VGA_Select_Song(int, int) { UNBUILT(); }
void Show_Inquery_SongList(int) { UNBUILT(); }
void Disp_preview_tip(int) { UNBUILT(); }
void Preview_Exit(void) { UNBUILT(); }
void VGA_BG_Video_set(int, int, int) { UNBUILT(); }
void vga_anim_preview_fly(void) { UNBUILT(); }
void XingXing_disp(void) { UNBUILT(); }
void Vexo_VGA_Proc_Singer1(void) { UNBUILT(); }
void Vexo_VGA_Proc_Inquery(void) { UNBUILT(); }
void Vexo_VGA_Proc_Collection_Slist(void) { UNBUILT(); }
void Vexo_Check_HandWrite_Time(void) { UNBUILT(); }
void Vexo_VGA_Collection_Add(int) { UNBUILT(); }
void Vexo_VGA_Init_Collection(int) { UNBUILT(); }

// The page painter: the page's background on the work surface and the screen, the main page's
// carousel frame or path items, and the category pages' entry animation.
int g_entry_or_leave_main_flag;
char* g_VGA_Current_tips;
int Show_VGA(int index) {
    UNBUILT();
    if (index < 1 || index > 3) return -1;
    vga_copy(&g_tmp_tbuf.surface[index + 1], 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
    vga_copy(&g_tmp_tbuf.surface[0], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    g_vga_picture_index = index;
    if (index == 1 && VEXO_ESC_PROC == nullptr) {
        if (g_First_mode_index == 0) vexo_rotation_show_frame();
        else Vexo_VGA_Main_Mode23();
    }
    update_disp(0, 0, 1280, 720);
    if (g_Rotation_Element_Flag != 0) {
        Vexo_Element_Move(0);
        Vexo_Element_Move(1);
        g_first_show_element = 1;
    }
    g_entry_or_leave_main_flag = g_element_flag = g_Rotation_Element_Flag = 0;
    return 0;
}
// Pages the main page opens.
void Vexo_VGA_Init_Spare(int) { UNBUILT(); }
void Vexo_VGA_Init_Singer(int) { UNBUILT(); }
void Vexo_VGA_Init_Language(int) { UNBUILT(); }
void Vexo_VGA_Init_Advance(int) { UNBUILT(); }
void Vexo_VGA_Init_Top(int) { UNBUILT(); }
void Vexo_VGA_Proc_Other(void) { UNBUILT(); }
