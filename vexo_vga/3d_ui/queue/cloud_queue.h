// The download-queue panel of the 3-D skin: its two views (the queue being downloaded and the
// songs downloaded since start), the progress line of the running download, the count badge of
// the common bar's cloud-queue button, and the guest's queue edits (delete, download next).
//
// Threads: everything runs on the main thread. The page reads g_Down_List and FtpDownSongCount
// without f_inquery_mutex (the download thread asks for a rebuild after every change of its
// own); every index it uses stays below FTP_DOWN_LIST_MAX and below the count read once per
// draw. The edits take f_inquery_mutex for the queue and its file.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "tv_ui/play_list.h"
#include "vexo_vga/frame/vga_surface.h"

// Position in the shown view's list of the song on row n of the view (page p, row i: n = p*6+i).
// Main thread.
extern uint16_t vga_3th_cloud_downlist[999];
// The next speed sample is skipped (the page just opened or the queue view came back).
// Main thread.
extern bool Cloud_Speed_Flag;
// The download thread asks for a badge redraw (it never draws); the main loop consumes it.
extern std::atomic<int> cloud_badge_redraw_request;

// ---- views (main thread; each does nothing unless the 3-D skin shows the panel) ----
void VGA_Make_CloudList_3th(void);
void Show_CloudOrder_list_3th(int xmode);
void VGA_3th_CloudDownloading_played(int xmode);
void VGA_3th_CloudDown_Complete_played(int xmode);
void VGA_3th_show_cloud_page(int cur_page, int total_page);
void VGA_3th_Cloud_List_Mesg(void);
void VGA_3th_Cloud_Mesg_Update(unsigned Time);
void VGA_3th_Cloud_Downloading_PageUP(void);
void VGA_3th_Cloud_Downloading_PageDN(void);
void VGA_3th_Cloud_Down_Complete_PageUP(void);
void VGA_3th_Cloud_Down_Complete_PageDN(void);
void VGA_3th_Cloud_Downloading_fun1(void);
void VGA_3th_Cloud_Down_Complete_fun1(void);
void VGA_3th_Cloud_Down_Pause_fun(char mode);

// ---- edits of the queue (main thread): row index on the current page ----
// A row's edit acts on the song the row showed when it was last drawn, wherever the song stands
// by then (the download thread takes finished songs off the queue's head, and the rows move up);
// a song that has left the queue is not edited.
void VGA_3th_Cloud_Downdel_fun1(int index);
void VGA_3th_Cloud_Downpre_fun1(int index);
// The song row index of the queue view showed when last drawn (queue_view: the view is on
// screen; without it, or before the first drawing, no mark).
PlayListMark cloud_row_mark(int index, bool* queue_view);

// ---- page frame (main thread) ----
// VGA_3th_Cloud_Iint_order (vga_3th_pages.h) opens and closes the panel.
void VGA_3th_Cloud_Order_Proc(void);
void VGA_3th_Cloud_Downloading_Key(void);
void VGA_3th_Cloud_Down_Complete_Key(void);

// The pause button: pauses or resumes the song being downloaded and redraws the button; false
// (nothing done) while the disk is full, the queue is empty or no size is known yet.
bool cloud_pause_toggle(void);

// ---- texts and measures of the panel ----
// "1023 b/s" below 1024 bytes a second, else the KiB value with one decimal ("1.5 Kb/s").
void cloud_speed_text(char* out, size_t size, uint32_t speed);
// Bytes a second from a byte count received over ms milliseconds (64-bit product).
uint32_t cloud_speed(uint32_t bytes, unsigned ms);
// Per cent of all received, 0 when all is 100 bytes or less, at most 100.
uint32_t cloud_percent(uint32_t cur, uint32_t all);
// Columns of the disk bar's used fill for a free share in per cent and the bar's width.
int cloud_bar_width(int free_percent, int bar_w);
// Free space: "%d M" below 1024 MB, else whole GB "%d G".
void cloud_unused_text(char* out, size_t size, int unused_mb);
// Rows the current page shows: 0 while the queue view waits for a list file (no row buttons
// act then), else the rows of the current page.
int cloud_rows_shown(void);
// The box of the region notice for a text of that many bytes.
Rect cloud_region_notice_box(int text_bytes);
