// Pages, list state and drawing services of the touch screen that the pointer dispatcher calls.
// Many are still least versions (vexo_vga/unbuilt.cpp); the globals are the pages' state.
#pragma once
#include "vexo_vga/frame/vga_text.h"
#include <atomic>
#include <cstdint>

#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

// ---- common bar, list pages and their gestures (main thread) ----
void Vexo_Proc_Common_Mouse(void);    // hit test of the common bar, video and preview windows
void Vexo_Proc_Common(void);          // action of the common bar
void Song_Select_Move_Proc(int end);  // steps (0) or ends (1) the ordered-song fly animations
void Vexo_VGA_Select_Song(int index, int xmode);
void vexo_vga_slide(void);  // finishes the page turn that ends a slide
void Show_Inquery_SongList(int xmode);
// ---- list drawing and paging (vexo_vga/classic/list_draw.h) ----
void Show_SongList(int xmode);
void Show_SingerList(int xmode);
void Disp_preview_tip(int show);
void Preview_Exit(void);
void VGA_BG_Video_set(int from, int to, int mode);
// Pass animations: preview flight, common-bar button frames, preview opening, sparkles.
void vga_anim_preview_fly(void);
void vga_anim_button_frames(void);
void vga_anim_preview_open(void);
void XingXing_disp(void);

// Page handlers that identify pages.
void Vexo_VGA_Proc_Main(void);
void Vexo_VGA_Proc_Singer1(void);
void Vexo_VGA_Proc_Inquery(void);
void Vexo_VGA_Proc_Collection_Slist(void);
void Vexo_Rotation_Main(void);
void Vexo_Check_HandWrite_Time(void);
// Queue edits of the ordered-songs page: xmode 5 moves position index >> 12 to index & 0xFFF,
// 6 deletes position index >> 12; each takes g_inquery_mutex.
void Vexo_VGA_Proc_Inquery_Song(int index, int xmode);
// The same two edits for a caller that holds g_inquery_mutex; false when refused (position 0
// or beyond the list). The caller refreshes the views after releasing the lock.
bool inquery_move_locked(int from, int to);
bool inquery_delete_locked(int position);
// The views of the queue after an edit (outside the lock).
void inquery_views_changed(void);
void Vexo_VGA_Collection_Add(int index);
void Vexo_VGA_Init_Collection(int entry);

// Page state (main thread unless noted).
extern int g_song_change, g_singer_change;  // the list must be rebuilt
extern int g_vga_picture_index;             // picture set of the page (3: list pages)
extern int g_vga_navigation_flag;           // list input method (0 handwriting)
extern int g_DataIndex, g_stroke_flag;
// The handwriting pad (left, top, right, bottom on the screen), 1 once its background is kept,
// and the recogniser's candidates (two GBK bytes each, in text order).
extern int hand_x1, hand_y1, hand_x2, hand_y2;
extern int g_save_back;
extern uint16_t g_wResult[21];
// Records and draws one pointer event on the pad.
void Vexo_VGA_Proc_Handwrite_Mouse(void);
extern int g_First_direction, g_pic_name_index, First_Pos_index;
extern int g_first_show_element;
extern int g_other_pop_flag;
extern int g_BG_File_flag;
extern int pip_open_flag;
extern int g_needed_reshow_inquery;  // set without a lock by the editors of the play list
// A queue notice from any thread asks for the Others pop-up over the queue page to close; the main
// thread serves it where it redraws the queue page.
extern std::atomic<bool> g_other_close_request;
extern int VGA_Inquery_Current_Page, VGA_Inquery_SongCLimit;
extern int VGA_Current_Page, VGA_SingerListCount;
extern char g_registration_flag, g_registration_mode;
extern char g_Register_Number[12];  // the logged-in member number, digits and a NUL
extern int g_collection_tmp_index;
// Preview window of the list pages.
extern int g_preview_x, g_preview_y, g_preview_offsetx, g_preview_offsety;
extern int g_preview_tipx, g_preview_tipy;
extern int g_preview_slide_flag, g_preview_needed_auto_slide, g_proc_preview_flag;
extern int g_preview_width_step;  // the preview window grows while it is below 80
extern int g_preview_song_index, g_preview_sindex_bak;
// The common bar's rectangles (x, y, w, h; row 10 the main page's base picture).
extern const short common_bar[11][4];
// Size of the advertisement video's window (touch setup pages; main thread).
extern int adv_window_w, adv_window_h;
// Strip thread pause hand-over: a page writes 1, the thread answers 3; 2 lets it go on.
extern std::atomic<int> g_control_msg;
// Song preview of a list row (index 0..8): songno, the first 8 characters of the number, or null
// to stop the running preview; a request for the song whose preview runs only closes it.
void Vexo_Set_Vga_Preview(char* songno, int mode, int index);
extern short VGA_SongListP[9][2];
extern int g_preview_alpha;   // window alpha during the opening animation; 127 at rest
extern int g_align;           // 1 while the preview window opens above its row
extern long long g_preview_time_out;
// Time limits of the waits on the player (ms).
extern unsigned g_pip_wait_ms, g_preview_wait_ms;
// Press animation of each common-bar button (main thread): frames left per button (the bar's hit
// test sets 11; clearing an entry stops it) and the time of its last frame (0 idle).
extern short g_mouse_effect[10];
extern long long g_mouse_effect_time_out[10];
// Puts the opening state at rest and asks the player to stop the preview; its answer is awaited
// at most g_preview_wait_ms (the expiry is logged).
void vga_preview_stop(void);
void Vexo_VGA_Proc_Other(void);  // the Others pop-up's action; identifies it
void vga_sparkles_reset(void);    // no sparkle shows and the next step comes at once

// ---- classic main page and category pages (main page, its animation, the page painter) ----
// Paints a page of picture index 1 (main), 2 (category) or 3 (list); 0, or -1 on a missing file.
int Show_VGA(int index);
extern int g_entry_or_leave_main_flag;  // 1 while the main page is entered, 2 once it is shown
extern char* g_VGA_Current_tips;        // the page title, or null
void Vexo_VGA_Init_Spare(int entry);
void Vexo_VGA_Init_Singer(int entry);
void Vexo_VGA_Init_Language(int entry);
void Vexo_VGA_Init_Advance(int entry);
void Vexo_VGA_Init_Top(int entry);
