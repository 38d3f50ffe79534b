// 3-D skin shell, as the core calls it.
#pragma once

extern int vga_setup_flag;  // 1 while a touch-screen setup screen stack is open

void vga_3th_init(int mode);
void vga_3th_read_preview_icon(int mode);
void VGA_3th_Update_Cloud_Downlist_Count(int animate);
