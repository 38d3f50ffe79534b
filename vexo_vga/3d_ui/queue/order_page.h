// The ordered-songs panel of the 3-D skin: its three views (ordered, played, video), the edits a
// guest makes there (play next, delete, drag, random order), the count badge of the common bar,
// and the random-order backup the ring keeps in step with.
//
// Threads: everything runs on the main thread except VGA_3th_Reload_PlayList_BackupData, which
// the next-song thread calls while it holds g_inquery_mutex, and the backup's add and end, which
// its public play reaches through the ring's ordering (they draw nothing there).
// order_song.random is written under g_inquery_mutex and read by the next-song thread under it.
#pragma once
#include <cstddef>
#include <ctime>

#include "core/setup.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/frame/vga_surface.h"

// While order_song.random is set, entries 1 .. OrderSongCount - 1 hold the waiting songs in the
// order they were ordered (entry 0 unused). Guard: g_inquery_mutex.
extern SONGDATA g_Play_List_bak[PLAY_LIST_ROWS];
// A song was added: the next badge redraw drops the number in (main thread).
extern int order_flag;
// The random switch asks the panel's next pass to redraw the badge (main thread).
extern int g_needed_write_ordered;
// A row of the ordered view (or of the download queue) is being dragged (main thread).
extern bool order_slide_flag;
// The panel's letter keys from "/mnt/prog_tolm/orderpy.txt"; [0].x = -1 when the file is
// missing (main thread).
extern Rect order_py_c[27];

// ---- the ring's side of random order (callers hold no lock unless said) ----
enum class RandomSwitch { kUnchanged, kEnded, kOn, kOff };
// The random button: with fewer than 3 songs only ends random order (kEnded when it was on);
// else shuffles positions 1.. after backing them up (kOn), or puts the backup back (kOff).
RandomSwitch play_list_random_switch(void);
// Ends random order, keeping the ring as it is; true when it was on.
bool play_list_random_end(void);
// The song just stored at ring index joins the backup (it is already counted).
void play_list_random_record(int index);

// ---- page (main thread) ----
void VGA_3th_Iint_order(int entry);
void VGA_3th_Order_Proc(void);
// Opens the page in its video view (the common bar's video button); nothing when it is open.
void order_open_video_view(void);
void VGA_3th_Order_fun1(void);
void VGA_3th_Order_Played(void);
void VGA_3th_Order_MTV(void);
void VGA_3th_Order_OnePage(void);
void VGA_3th_Order_PageUP(void);
void VGA_3th_Order_PageDN(void);
void VGA_3th_Order_Proc_Key(void);
void VGA_3th_Order_played_Key(void);
void VGA_3th_Order_MTV_Key(void);
void VGA_3th_Order_Proc_slide(void);
// Mode 0 clears the letter keys' highlights; the keys take no touch.
void VGA_3th_Order_Proc_pyKey(int mode);

// ---- edits (main thread) ----
void VGA_3th_Order_priority(int index);
void VGA_3th_Order_delsong(int index);
void VGA_3th_Order_Random(void);
// Queue position shown by row index of the ordered view (summary rows 4-7 show the last four);
// -1 for the summary's expand row.
int order_row_position(int index);
// Which song each row of the ordered view is, as the view last drew it: the drawing clears the
// marks (rows drawn with no song) and marks each song row (g_inquery_mutex held, slot the ring
// index the row shows, position its queue position); an edit of a row, or a drag picked up on
// it, acts on the song so marked wherever it stands by then.
void order_rows_cleared(void);
void order_row_marked_locked(int row, int slot, int position);
void order_rows_drawn(void);  // the drawing is done: its marks become the rows' (PlayListRows)
PlayListMark order_row_mark(int row);
// Whether a press on row may act: its song did not change a moment ago (said in the log).
bool order_row_settled(int row);
// The queue position of a row's song now (g_inquery_mutex held): where the marked song stands,
// -1 when it has left the list or the row showed none; without the ordered view on screen, or
// a row never drawn, the row is taken at its place.
int order_row_now_locked(int row);

// ---- drawing ----
void VGA_3th_Order_Show_playing(void);
void VGA_3th_Order_Show_time_state(void);
void VGA_3th_Order_SL_order(int xmode);
void VGA_3th_Order_SL_played(int xmode);
void VGA_3th_Show_order_one_list(int list_pos, int disp_index, char* song_name, char* singer, char Language);
void VGA_3th_show_order_page(int cur_page, int total_page);
void Draw_Order_Icon(char index, char select);
// The played view's time line ("From 9:05 To 10:30"; the start date in front when the days
// differ, UTC) and its time used (at least 1 minute; hours from 60 minutes on).
void order_time_text(char* out, size_t size, time_t start, time_t now);
void order_used_text(char* out, size_t size, long minutes);
// The list area of the panel: the rows' click rectangles to the panel's right edge.
Rect order_list_area(void);
