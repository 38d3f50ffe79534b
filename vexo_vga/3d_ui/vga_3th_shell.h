// The shell of the 3-D skin: its frame dispatcher and page model, start-up and reload, the
// background video, and the object surfaces it tells the renderer. Main thread unless noted.
#pragma once
#include <cstdint>

#include "gl/gl_rect.h"
#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_surface.h"

// ---- page model ----
// The member-login dialog's second-level back action, kept over a panel's _bak copies.
extern void (*VEXO_ESC_PROC_bak_favor)(int entry);
// A press on a control is in progress: it holds the press against list dragging; the dispatcher
// forgets it 21 passes after the last touch report.
extern bool press_flag;
// The tip on show: when it was drawn (ms; -1 none) and where.
extern long long g_time_out_3th;
extern Rect g_tip_rect_3th;

// The action handler of every page of the skin: a pause of 1 ms (within the main loop's pass it
// lengthens the pass's final wait).
void vga_3th_viod(void);
// Main thread, after a pass: the skin's part of the pass has no frame to keep (see
// vga_pass_at_rest): the main page idles with nothing under way but timed steps that asked the
// main loop back for their time (the common bar's look, the icon switch, the logo's next replay,
// a tip's end).
bool vga_3th_pass_at_rest(void);
// Starts the picture worker once per process: 0 when it runs or was started before, -1 when it
// cannot be created ("[file,line]" and the error text on stderr).
int vexo_create_thread_proc_songlist(void);
// Asks the picture worker to stop and joins it within timeout_ms; false (logged) when it did not
// end in time. Cleanup calls it before the surfaces the worker reads are freed.
bool vexo_songlist_pic_stop(unsigned timeout_ms);
// The main page's frame picture into the saved screen (band 17, 175, 1246, 321).
void read_main_bg(void);
// Destroys the three idle-switch surfaces of the main page.
void free_switch_surface(void);
// The member number and the log-out button into the saved screen, in a row 32 high from
// MEMBER_ROW_Y at the right of the main page: it ends where the panels that open over the page
// (the ordered songs' at y 90) begin, so none of them covers a part of it.
void display_register_to_surface0(void);
constexpr int MEMBER_ROW_Y = 58, MEMBER_ROW_H = 32;

// ---- background video and picture-in-picture window ----
// Starts (or keeps) the looping background video in the preview chain and repairs the screen
// around a restart; blocks until the player took the request (bounded) and 500 ms more.
void vga_3th_play_BG_video(void);
// Stops the background video, keeping its last frame in the page.
void vga_3th_stop_BG(void);
// Hides the song video window of the touch screen; mode is not used.
void vga_3th_reset_pip(int mode);
// Limits of the waits on the player (ms of the platform clock; a test may lower them).
extern unsigned g_bg_start_wait_ms, g_bg_stop_wait_ms;

// ---- renderer objects (main and render thread; reads only) ----
// For the current render_mode: where effect object index lies on the screen (rect), which part
// of the returned surface is its picture (sur_rect), and the surface; index -1 gives the
// effect's screen area. Null (rectangles untouched) for an object without a page picture.
NEXUS_SurfaceHandle* get_object_surface(int index, GL_rect* rect, GL_rect* sur_rect);
