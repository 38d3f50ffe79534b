// The cloud song page of the 3-D skin (the songs only the cloud has, queued for download from
// their tiles), the one routine through which the touch screen queues a download, and the tip
// and fly steps the queue pages share. Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// Rows of VGA_3th_other_string used as tips.
constexpr int TIP_SONGS_FULL = 11;      // the play list is full
constexpr int TIP_DOWNLOADS_FULL = 23;  // the download queue holds 999 songs
constexpr int TIP_ALREADY_QUEUED = 24;  // the song is already in the download queue
constexpr int TIP_SUMMARY_FROM_NINE = 28;  // the ordered panel's summary with fewer than 9 songs
constexpr int TIP_DELETE_ADDED = 29;       // a song taken into the deletion list
constexpr int TIP_DOWNLOAD_QUEUED = 30;    // a song taken into the download queue

// Shows row of VGA_3th_other_string (UI language column) as the page tip, 24 px high, white with
// the edge colour, at (65, 180) (at y 145 on the chart page, at (100, 70) on the favourites
// page), unless a tip already shows (g_time_out_3th >= 0): then nothing is drawn. The shell's
// timer erases it 3 s later. True when drawn.
bool vga_3th_tip_row(int row, unsigned edge);
// What a tap did, said at once: row as vga_3th_tip_row shows it, in place of a tip that shows.
void vga_3th_tip_done(int row, unsigned edge);
// Shows text (at most 63 bytes) as the page tip in its place, 24 px high, in the word and edge
// colours, in place of a tip that shows; the shell's timer erases it 3 s later.
void vga_3th_tip_text(const char* text, unsigned word, unsigned edge);
// A tip never lies over a panel open over the page: a panel whose rectangle the page's tip place
// would cross names a place of its own for the tip and how its picture is put back there; the
// tip then shows there, narrowed to its width. Given as the panel opens, taken back as it closes
// (a tip shown in it goes with it).
void vga_3th_tip_over_panel(const Rect& panel, const Rect& place, void (*backdrop)(const Rect&));
void vga_3th_tip_panel_closed(void);
// Takes the tip that shows away: what it covered (the page, or the panel's picture) is put back
// and shown. Nothing when none shows.
void vga_3th_tip_erase(void);

// Flies a copy of tile index % 9 of the current page toward common-bar item bar_item: at most
// 20 frames drawn straight onto the screen, none when the tile is within 40 px of its target.
// Returns the frames drawn.
int vga_3th_fly_tile(int index, int bar_item);

// Queues song index of the current list (search_song_result) for download: xmode 0 at the end,
// any other right behind the song being downloaded. Refuses with a tip when the queue is full or
// holds the number, or when the queue's file could not take it (the queue then stays as it was),
// silently when the number is not eight digits. A song taken says so in the page tip.
void Vexo_VGA_Server_Select_Song_3th(int index, int xmode);

// ---- the page (handlers on the touch-page contract) ----
void Cloud_ong_opt_proc(void);
void vga_3th_song_cloud_opt_cmd(int i);
void VGA_3th_Cloud_Search_Change(void);
void Song_select_cloud_proc(void);
void display_entry_cloud_action(void);
