// 3-D skin services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "vexo_vga/3d_ui/vga_3th.h"

void vga_3th_init(int) { UNBUILT(); }
void VGA_3th_Update_Cloud_Downlist_Count(int) { UNBUILT(); }
void VGA_3th_Reload_PlayList_BackupData(char*) { UNBUILT(); }
void VGA_3th_Reset_PlayList_BackupData(void) { UNBUILT(); }
void VGA_3th_Add_PlayList_BackupData(int) { UNBUILT(); }
void vga_3th_comm_vol(int) { UNBUILT(); }
// Until the 3-D dispatcher exists it only records the pass's input.
void Proc_VGA_3th(int touch_screen_flag, unsigned msflag, unsigned keyflag) {
    UNBUILT();
    g_tpflag = touch_screen_flag;
    g_msflag = (int)msflag;
    g_keyflag = (int)keyflag;
}
void VGA_3th_Order_Proc(void) { UNBUILT(); }
void VGA_3th_Favor_Proc(void) { UNBUILT(); }
void VGA_3th_Update_PlayList(void) { UNBUILT(); }
void VGA_3th_Update_SongCount(void) { UNBUILT(); }
// Until the letter-bar picture is drawn, the bar is its placement moved 60 left and 15 down.
int get_pinyin_bar_rect(Rect* rect) {
    UNBUILT();
    *rect = singer.pingyin_d[1];
    rect->x -= 60;
    rect->y += 15;
    return 0;
}
NEXUS_SurfaceHandle get_qr_surface(int*, int*) {
    UNBUILT();
    return nullptr;
}
// Until the icon bar is built: where area 2 of the strip ends with its stored width.
int vga_3th_strip_icon_x(void) {
    UNBUILT();
    return 290 + 368 + 10;
}

// Browsing pages the page titles recognise.
void VGA_3th_Init_Fancy(int) { UNBUILT(); }
void VGA_3th_Init_Tese(int) { UNBUILT(); }
void VGA_3th_WUQU_Proc(void) { UNBUILT(); }
void VGA_3th_Movie_Proc(void) { UNBUILT(); }
void VGA_3th_XiQu_Proc(void) { UNBUILT(); }
void VGA_3th_Singer_Song_Proc(void) { UNBUILT(); }
void VGA_3th_TeseSong_Proc(void) { UNBUILT(); }
