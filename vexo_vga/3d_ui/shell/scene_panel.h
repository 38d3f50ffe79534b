// The scene panel of the 3-D skin: effect clips with their TV pictures, light modes through the
// key box, and scene sounds the player plays instead of the song. Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

extern Rect g_changjing_base_rect;
extern const Rect g_changjing_base_rect_5;
// Icon rectangles 1..15 and the close box 16 (entry 0 unused).
extern Rect g_changjing_d[17];
extern const Rect g_changjing_d_5[17];
extern Surface g_changjing_base;
// Slot i (1..15) icon i's picture, i + 15 its highlighted one.
extern Surface g_changjing_buf[34];

void VGA_3th_CHANGJING_init(int entry);
void VGA_3th_CHANGJING_esc(int entry);
// 0 opens with its animation (1, or -1 without the picture file); 1 closes (1).
int VGA_3th_CHANGJING_surface(int xmode);
void VGA_3th_CHANGJING_proc(void);

void VGA_3th_ChangJing_hecai(void);
void VGA_3th_ChangJing_dancai(void);
void VGA_3th_ChangJing_huanhu(void);
void VGA_3th_ChangJing_donggan(void);
void VGA_3th_ChangJing_rouhe(void);
void VGA_3th_ChangJing_mingliang(void);
void VGA_3th_ChangJing_biaozhun(void);
void VGA_3th_ChangJing_zidong(void);
void VGA_3th_ChangJing_closelight(void);
void VGA_3th_ChangJing_huiyi(void);
void VGA_3th_ChangJing_chezhan(void);
void VGA_3th_ChangJing_gongdi(void);
void VGA_3th_ChangJing_majiang(void);
void VGA_3th_ChangJing_maru(void);
void VGA_3th_ChangJing_exit(void);

void proc_qifen_3th(int index);
// The 220 x 220 picture of effect clip 1..3 on the TV for 5 s.
void VGA_3tg_ChangJing_ShowTVPS(int type);
// Light mode 0..4 (4 automatic, from the playing song).
void VGA_3th_ChangJing_Light(int index);
void VGA_3th_ChangJing_closelight(void);
// Scene sound 1 meeting, 2 station, 3 road, 4 restaurant, 5 construction site (the tablet calls
// it too). Returns once the touch panel reports no touch (bounded).
void VGA_3th_ChangJing_deal(int index);

// Limits of the panel's waits on the player and on a lifted finger (ms of the platform clock).
extern unsigned g_scene_effect_wait_ms, g_scene_touch_wait_ms;
