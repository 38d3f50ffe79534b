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
NEXUS_SurfaceHandle* vga_3th_song_text_surface(void) {
    UNBUILT();
    return nullptr;
}
int str_to_buf(int, char*, unsigned, unsigned, char) {
    UNBUILT();
    return 0;
}
// Until the object surfaces are built: only the effect areas that need no page state; no
// object has a picture and its rectangles stay as the caller set them.
NEXUS_SurfaceHandle* get_object_surface(int index, GL_rect* rect, GL_rect*) {
    UNBUILT();
    if (index != -1 || rect == nullptr) return nullptr;
    switch (render_mode) {
    case 4: *rect = {0, 100, 1280, 520}; break;
    case 8:
    case 9: *rect = {0, 60, 1280, 580}; break;
    case 10: *rect = {30, 60, 1220, 410}; break;
    case 0: *rect = {(uint16_t)song.area.x, (uint16_t)song.area.y, (uint16_t)song.area.w, (uint16_t)song.area.h}; break;
    case 1: *rect = {(uint16_t)singer.area.x, (uint16_t)singer.area.y, (uint16_t)singer.area.w, (uint16_t)singer.area.h}; break;
    default: *rect = {100, 100, 100, 100}; break;
    }
    return nullptr;
}
void Show_SongList_3th(int) { UNBUILT(); }
void update_display_and_wait_next_page(int) { UNBUILT(); }
void Show_TopSong_list_3th(int) { UNBUILT(); }
