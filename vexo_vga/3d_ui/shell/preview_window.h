// The song preview window of the 3-D skin and its bar of four buttons (order, play next,
// favourites, delete list). Main thread only.
#pragma once
#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_surface.h"

// One pass of the window: growth, press, drag, release, right button and docking.
void vga_3th_preview_proc(void);
// Closes the preview: the player stops it, the frame and bar go, the background video returns.
void vga_3th_close_preview(void);

// The button pack of the UI language into the five surfaces, highlights cleared, the saving
// surface made. A missing pack reports the system error and makes nothing.
void prev_button_sur_create(void);
void prev_button_sur_free(void);
void save_prev_button_bg(void);
void restore_prev_button_bg(int x, int y);
void draw_prev_button(void);
// Hit test and highlight of the buttons; the button under the cursor, or -1.
int prev_button_proc(void);

// The pack's rectangles (relative to the window corner) and pictures: 0 the whole bar, then
// buttons 0-3; the screen under the bar; which buttons are drawn highlighted.
extern Rect prev_button_base_rect, prev_button_rect[4];
extern NEXUS_SurfaceHandle prev_button_base_sur, prev_button_hili_sur[4], prev_button_saving_sur;
extern int prev_button_hili_state[4];
// A press on the window is registered and not yet released.
extern bool preview_press_flag;

// What the buttons call on the previewed song (ordering, favourites, deletion list, login).
void Vexo_VGA_Select_Song_3th(int index, int xmode);
void VGA_3th_Collection_Add(int index);
void VGA_3th_Init_FavorLogin(int entry);
void Vexo_VGA_Del_Song_3th(int index);
