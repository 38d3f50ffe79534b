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
// Page state of the 3-D singer page; total is its number of singer cells (at most 16).
struct vga_3th_singer {
    int total;
};
extern vga_3th_singer singer;
