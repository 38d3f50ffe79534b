// Pages, list state and drawing services of the touch screen that the pointer dispatcher calls;
// the globals are the pages' state.
#pragma once
#include "vexo_vga/frame/vga_text.h"
#include <atomic>
#include <cstdint>

#include "tv_ui/play_list.h"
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
void Vexo_VGA_Init_Inquery(int entry);  // opens the ordered-songs page
void Vexo_VGA_Proc_Collection_Slist(void);
void Vexo_Rotation_Main(void);
void Vexo_Check_HandWrite_Time(void);
// One edit of the play list (takes g_inquery_mutex): on row index of the queue page shown, 0 play
// next, 1 delete, 2 the singer's songs, 3 order again, 4 preview; 5 moves queue position
// index >> 12 to index & 0xFFF, 6 deletes position index >> 12. Edits of no waiting entry are
// ignored. A row's edit acts on the song the row showed when the finger went down on it (or,
// without a press on it, when the page was last drawn), wherever that song stands by then; a
// song that has left the list is not edited.
void Vexo_VGA_Proc_Inquery_Song(int index, int xmode);
// The song a row of the shown queue page showed when the page was last drawn.
PlayListMark inquery_row_mark(int row);
// Whether a press on row of the queue page may act: its song did not change a moment ago
// (PlayListRows).
bool inquery_row_settled(int row);
// The first press of a touch on the queue page: item (or -1) keeps the mark of its row until
// the release ends the touch (-1 again).
void inquery_row_pressed(int item);
// The song previewed from a row of the queue page plays next (the preview's play button).
void inquery_play_previewed(void);
// Modes 5 and 6 for a caller that holds g_inquery_mutex; false when refused (a position that is
// not a waiting one). The caller calls inquery_after_edit after releasing the lock.
bool inquery_move_locked(int from, int to);
bool inquery_delete_locked(int position);
// The views of the queue after edit xmode of queue position (outside the lock): the queue page,
// the next-song text and marquee, the TV's ordered-songs menu.
void inquery_after_edit(int xmode, int position);
// The tip line of the classic skin for g_tip_time_out to erase: texts by UI language (simplified,
// traditional, English); the 3-D skin shows none.
void vga_page_tip(const char* const* texts);
void Vexo_VGA_Collection_Add(int index);
void Vexo_VGA_Init_Collection(int entry);
void Vexo_VGA_Proc_Collection(void);  // the favourites number pop-up's action; identifies it

// Page state (main thread unless noted).
// The catalogue changed and the shown list must be rebuilt: set by any thread (the deletions of
// the cloud client and of the batch-delete workers), taken by the main thread's list pages.
extern std::atomic<int> g_song_change, g_singer_change;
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
// 1 while a singer's song list opened from a song row shows; the common bar clears it.
extern int g_singer_reverse_search_flag;
extern int g_BG_File_flag;
extern int pip_open_flag;
// Set by the queue notice on any thread; the main thread repaints the queue views and clears it.
extern std::atomic<int> g_needed_reshow_inquery;
// Set by every queue notice, on any thread. The pointer dispatcher serves it on the main thread's
// next pass (vga_serve_other_close_request): the Others pop-up closes for it only where it covers
// the queue page; elsewhere the request is dropped.
extern std::atomic<bool> g_other_close_request;
// Takes the request: closes the pop-up when it covers the queue page and has the queue redrawn.
void vga_serve_other_close_request(void);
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
// Shrinks the preview window about its centre (its bottom edge with g_align 1) from its present
// width and fades it, nine steps from a full window.
void vga_preview_shrink(void);
// Frees the button row of the preview frame (with the frame's pictures).
void vga_preview_tip_free(void);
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
