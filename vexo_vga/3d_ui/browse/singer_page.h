// The singer list page of the 3-D skin: its opening and return, the per-pass handler, the fly-in
// and fly-out of the tiles, the finger slide, and its controls (category panel, letter bar with
// its input box, tiles). VGA_3th_Init_Singer, VGA_3th_Singer_Proc and display_exit_singer_action
// are declared with the main page, VGA_3th_return_singer with the list pages. Main thread only;
// the picture worker composes the page pictures on request.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// ---- page and effects ----
// Tiles on page by the full-page rule (every page but the last is full).
int get_singer_limit(int page);
// Top-left corner, on the screen, from which half-size tile i (0..11) flies in and to which it
// flies out.
Rect singer_edge_point(int i);
// Per cent of the way a flying tile has gone after step k (0..9): 19, 36, ... 99, 100.
int singer_fly_percent(int k);
// Step k (0..9) of the tiles' flight in: from step 1 on, the screen under the places of the step
// before is put back first.
void singer_fly_in_step(int k);
// The tiles fly in from the edges at half size, grow to full size, and their names flip open.
void display_entry_singer_action(void);
// The tile area with the current page shifted right by offset pixels (left when negative) and
// the neighbour page entering behind a 40-pixel gap; published.
void display_turn_singer_page(int offset);
// The drag across the tiles that turns a page; 1 when it used the pass's pointer event.
int new_singer_slide_proc(void);
// Tests: the drag and the controls' kept states back to none.
void singer_page_reset_states(void);
void singer_controls_reset(void);

// ---- controls ----
void Singer_opt_proc(void);
// Category i (0..7): 1 when the list must be remade.
int vga_3th_singer_opt_cmd(int i);
void Singer_pingyin_proc(void);
// Key rectangle of letter i (0..25); -1 for another i or a null rect.
int Singer_pingyin_proc_Rect(int i, Rect* rect);
void Pingyin_del_proc(void);
void pingyin_icon_disp(void);
// Types letter 'a' + i (0..25) or removes the last letter (i < 0), then remakes the list; a
// letter that leaves it empty is taken back.
void vga_3th_singer_py_cmd(int i);
void Singer_select_proc(void);
// Opens the song list of the singer of tile i of the page shown.
void vga_3th_singer_sel_cmd(int i);
