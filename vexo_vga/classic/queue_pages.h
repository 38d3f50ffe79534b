// The ordered-songs (queue) page and the played-songs page of the classic skin, and what the
// queue editor offers beyond vga_pages.h. Pages: main thread.
#pragma once

// ---- the queue page ----
void Vexo_VGA_Init_Inquery(int entry);  // 0 afresh (page 0), 1 back from a deeper page
void Vexo_VGA_Proc_Inquery(void);
void Vexo_VGA_Proc_Inquery_Mouse(void);
extern int g_init_inquery_flag;  // 1: a fresh entry starts at page 0
// Hit rectangles (left, top, right, bottom) of the played-songs and cancel buttons; the back
// button is the list pages' VGA_ESC1_Position.
extern const short VGA_Played_P[4], VGA_Cacell_P[4];
// Item codes of the queue page beyond the rows and their buttons.
constexpr int kInqueryPlayedItem = 47, kInqueryBackItem = 48, kInqueryBarItem = 49;
// The page of pages under pointer height y on the page bar; also kept in g_show_bar_page_each.
int inquery_bar_page(int y, int pages);

// ---- the played-songs page (list type 11) ----
void Vexo_VGA_Init_Played(int entry);
void Vexo_VGA_Proc_Played(void);
void Vexo_VGA_Proc_Played_Mouse(void);

// ---- the editor ----
// The painter's marks of the shown page's rows (page's first rows hold songs): with
// g_inquery_mutex held.
void inquery_mark_rows_locked(int page, int rows);
enum class InqueryEditResult { Done, Refused, Full };
// Mode 3 for a caller that holds g_inquery_mutex: a copy of position goes in behind it and the
// later songs move one place back. Full when the ring holds SONG_LIMIT songs.
InqueryEditResult inquery_order_again_locked(int position);

// Opened from the queue page's rows; built with the singer pages.
void Vexo_VGA_Init_Singer_Song_List(int entry);
