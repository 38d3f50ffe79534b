// The pointer dispatcher of the touch screen, the page contract it drives, the calibration of
// the serial touch panel, and the slide and drag gestures of the list pages.
#pragma once
#include <atomic>
#include <sys/time.h>

#include "vexo_vga/frame/vga_surface.h"

// ---- page contract (main thread) ----
// The current page: entry (0 afresh, 1 back from a child), action, hit test, and back (the
// parent's entry; null on the main page).
extern void (*VEXO_CUR_INIT_PROC)(int entry);
extern void (*VEXO_CUR_PROC)(void);
extern void (*VEXO_CUR_PROC_MOUSE)(void);
extern void (*VEXO_ESC_PROC)(int entry);
// Handlers of the page under a pop-up panel of the classic skin (two levels of panels).
extern void (*VEXO_ESC_PROC_BAK)(int entry);
extern void (*VEXO_CUR_PROC_BAK)(void);
extern void (*VEXO_CUR_PROC_MOUSE_BAK)(void);
extern void (*VEXO_ESC_PROC_BAK1)(int entry);
extern void (*VEXO_CUR_PROC_BAK1)(void);
extern void (*VEXO_CUR_PROC_MOUSE_BAK1)(void);
// Handlers of the page under the screen stack and the 3-D skin's panels.
extern void (*VEXO_ESC_PROC_bak)(int entry);
extern void (*VEXO_CUR_INIT_PROC_bak)(int entry);
extern void (*VEXO_CUR_PROC_MOUSE_bak)(void);

// The event of this pass: code (mouse status byte, or 9 touch down / 8 touch up), dx, dy (the
// wheel step for code 92 with dx 0).
extern unsigned char mdata[3];
// Hit result of this event: group (0 none, 1 page items, 2 list keypad, 3 common bar) and item.
extern int g_item_range, g_item_index;
extern int g_slide_area_flag;  // the pointer is in a slidable area (or a slide from one runs)
extern short g_page_bar_flag;  // a list page's page bar is being dragged

// Press state, from a press to its release.
// Where the press entered the slide area: the pointer (main thread) writes it, the 3-D
// renderer's touch effect reads it. Atomic.
extern std::atomic<int> g_save_mousex, g_save_mousey;
extern int g_item_index_bak, g_item_range_bak;  // item of the first press event (-2: none)
extern int g_slide_area_flag_bak;
extern int g_mouse_release_flag;  // a press is pending
extern int g_mouse_move_dist;     // largest distance from the press point in either axis
extern int g_slide_flag;          // 1 once the press became a slide
extern int g_begin_slide_flag;    // page turn ending a slide: 1 previous, 2 next
extern int g_begin_slide_start_x;
extern struct timeval g_Slid_time_start;

// Timers in milliseconds of the wall clock (vga_now_ms); 0 = not running.
extern long long g_time_mouse_auto_chang_to_fullscreen;
extern long long g_time_bg_to;  // -1 once the background video was started
extern long long g_tip_time_out;
extern int g_tip_x, g_tip_y;  // where pages write their tip line

// Calibration of the serial touch panel: raw value at screen 0 and raw step per pixel (16.16
// fixed point) per axis, and the directions (0 raw grows right/down, 1 left/up, 2 uncalibrated).
extern int Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y, Rs232_touch_y_y;
extern int Rs232_touch_type1, Rs232_touch_type;
// 2 once a calibration ended (read and cleared by the 3-D service panel).
extern int g_WaitForTouchScreenData_flag;

// Wall-clock seconds x 1000 + milliseconds, through the platform clock.
long long vga_now_ms();
// Writes text on the classic skin's tip line and notes when, on vga_now_ms: the pointer steps
// erase it 3 s later.
void vga_tip_line(const char* text);
// Maps a raw panel sample to the screen with the calibration; an axis below its offset keeps
// the value passed in.
void vga_map_touch(unsigned raw_x, unsigned raw_y, int* x, int* y);

// Classic event handling of one touch or mouse move, after the cursor was updated.
void vga_pointer_classic_event(void);
// The first pass installs the main page once; the preview fly step raises the marker, and a
// test restarts the machine's first pass with the reset.
void vga_pointer_seen_bump(void);
void vga_pointer_reset_first_pass(void);

// ---- slides and row drags (main thread, except Inquery_Slid 4, 5 and 6) ----
// Page pictures of the list shown, drawn by the list painters (shown, previous, next).
extern Singer_Slide* g_slide_Page_Current;
extern Singer_Slide* g_slide_Page_UP;
extern Singer_Slide* g_slide_Page_DN;
// Rows of the list pages: left x, top y, 0, bottom y; rows 9 and 10 the page buttons (l, t, r, b).
extern short VGA_SongList_P[11][4];
// Queue position of the picked-up song (page x 9 + row); written under g_inquery_mutex by
// the threads that shift the queue, and by the main thread at pick-up.
extern std::atomic<int> g_inquery_start_index;
extern int g_inquery_start_rect[2];
extern int g_inquery_old_rect[4];
extern int g_inquery_rect[2];

void Singer_Song_slide(int mode, int delta_x, int delta_y, int scale_w, int scale_h);
// 1 while a queue row is picked up.
int inquery_drag_active(void);
// The end of a slide on the queue page: drop, then end the drag.
void vexo_vga_slide_inquery(void);
