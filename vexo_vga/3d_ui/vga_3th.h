// 3-D skin shell, as the core calls it.
#pragma once

extern int vga_setup_flag;  // 1 while a touch-screen setup screen stack is open

void vga_3th_init(int mode);
void vga_3th_read_preview_icon(int mode);
void VGA_3th_Update_Cloud_Downlist_Count(int animate);
// Random-order copy of the 3-D queue page. Reload: No is the record of the song that starts
// (next-song thread, g_inquery_mutex held by the caller). Reset: ends the random order after a
// reordering edit. Add: the entry at ring index index was appended.
void VGA_3th_Reload_PlayList_BackupData(char* No);
void VGA_3th_Reset_PlayList_BackupData(void);
void VGA_3th_Add_PlayList_BackupData(int index);
// The new-song list: g_SongBuffer holds its rows and VGA_SongListCount their number (main
// thread).
void VGA_3th_NewSong_Top(void);

#include <cstdint>

#include "platform/display/nexus_display.h"

// Fills a rectangle of a surface with an ARGB colour through the 2-D engine under the blit
// lock and waits until it is done.
void vga_3th_surface_fill(NEXUS_SurfaceHandle* surface, const NEXUS_Rect* rect, uint32_t color);

// 1 while the 3-D renderer draws (main thread).
extern signed char render_3d_on;
// State of the 3-D main page; req_icon_switch_index is 0 or more while it switches an icon.
struct vga_3th_main {
    int req_icon_switch_index;
};
extern vga_3th_main main_3th;
// Redraws the 3-D common bar's volume: 0 only redraw, 1 lower, 2 raise by 5.
void vga_3th_comm_vol(int type);
// Per-pass dispatcher of the 3-D skin: the pointer source (0 none, 1 serial touch, 2 mouse),
// the event code (9 press, 8 release, 10 right button) and the key-board key of this pass.
void Proc_VGA_3th(int touch_screen_flag, unsigned msflag, unsigned keyflag);
extern int g_msflag, g_tpflag, g_keyflag;  // main thread
// Takes touch reports until none is pending (main thread).
void Flush_uart_data(void);
// Queue and favourites pages of the 3-D skin and their refresh after a play-list change.
void VGA_3th_Order_Proc(void);
void VGA_3th_Favor_Proc(void);
void VGA_3th_Update_PlayList(void);
void VGA_3th_Update_SongCount(void);
