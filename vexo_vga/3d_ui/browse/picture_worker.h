// The picture worker of the 3-D list pages and what the pages ask of it.
//
// Request words (song_pages.h holds the four atomics; every requester follows these steps):
//  1. Wait until the worker is idle (g_songlist_pic_flag 3 or 51; song_pic_wait_idle, at most
//     1 s, logged): a request stored while the worker is busy would be answered by the busy
//     one's final code.
//  2. Store g_singer_song_mode, g_singer_song_page, g_singer_song_limit, then the code (release).
//  3. Wait for the answer: 3 after a song request, 51 after a singer request (at most 1 s).
//
//  code  request                                 mode                            answers
//   1    song pictures into the work slides       0 current + both neighbours,    2, (4), 3
//                                                 1/48 g_Slide_Up, 2/64 g_Slide_Dn
//   17   a composed singer page picture           1/48 picture 0, 2/64 picture 2, 18, 51
//        (frames and pictures, no names)          else picture 1 of g_SingerPicture_Surface
//   273  single singer pictures into              (page and limit only)           546, 51
//        g_Singer_Surface[0 .. limit - 1]
// Mode 0 of a song request: page = pages x 65536 + current page, limit = the list's song count;
// 4 tells that the current page is drawn and the neighbours follow. The worker takes a request
// and answers only from the code it saw (compare-exchange), so a request stored while it is
// busy waits for it instead of being lost. Any other code is left alone.
//
// The worker reads the list (g_SongBuffer / search_song_result, g_SingerData /
// search_singer_result) with the catalogue lock held shared for one page's records, never across
// a file read, a decode or a wait.
#pragma once
#include <cstdio>
#include <mutex>

#include "core/setup.h"
#include "platform/display/nexus_display.h"

// The singer pictures' surfaces (g_SingerPicture_Surface, g_SingerBase_Surface, g_Singer_Surface):
// the worker holds this while it draws into them, and the main thread while it makes or frees
// them, so a page that leaves after its wait for the worker timed out never frees a surface the
// worker is still drawing into. Never held across a wait for the worker or with the catalogue
// lock taken after it.
extern std::mutex g_singer_surfaces_mutex;

// One pending request handled on the calling thread, as the worker's loop does; false when
// the code asked for nothing. For tests and benchmarks that drive the worker's work in step.
bool vexo_songlist_pic_step(void);
// Any thread: a request code was stored, or the worker is asked to stop. The worker waits for
// this between requests (on real time, at most a second), so whoever stores a request or the
// stop wakes it; song_pic_request and singer_pic_request do.
void song_pic_wake(void);
// Makes (true) or frees (false) the calling thread's own surfaces: the song pictures' decoding
// surface and a singer page's work surface. The worker makes them once when it starts and frees
// them when it stops; a thread that steps the work itself may do the same, else it decodes into
// g_songpic_surface and each singer page makes its work surface for itself.
void picture_worker_surfaces(bool make);

// Decodes the JPEG at fd's position into buffer, 84 x 86 pixels of B, G, R, 255 (336 bytes a
// row): its top-left corner, for a picture of 84 to 2000 by 86 to 2000 with three components.
// 0 when written; -1 when the picture is not accepted or the stream is damaged (buffer then
// holds nothing of it).
int show_song_pic_jpeg(char* buffer, FILE* fd);

// The machine path of a singer's own picture, "/mnt/vod_tolm/vexo/singer/XXXX.pcx" from the
// first four bytes of sno, or of its category picture (own false, or a sno whose first four
// bytes are not all letters and digits).
void singer_picture_path(char (&out)[64], const SINGERDATA& s, bool own);

// ---- the singer page (main thread) ----
// Tiles on a page of the singer list: singer.total on every page but the last, which holds the
// rest (singer.total when the count is a multiple of it).
int singer_page_tiles(int page);
// The three page pictures, the frame, the single pictures and the page's geometry as the page
// sets them when it opens fresh (area (81, 188, 1032, 394), tiles of 132 x 172 at 172-pixel
// columns and 197-pixel rows). Surfaces that exist are kept; the frame is read again: the bytes
// read of it, -1 when the file does not open (the frame keeps what it held).
long singer_page_surfaces(void);
// The page pictures, the frame and the single pictures destroyed (handles null).
void singer_page_surfaces_free(void);
// Posts request code (17 or 273) for page with mode and limit once the worker is idle (waiting
// at most 1 s); does not wait for the answer.
void singer_pic_request(int code, int mode, int page, int limit);
// Name strips of the twelve tiles of page into page picture dst (tiles at and past limit
// empty); the names of half a page are drawn as one line into the scratch strip (row 370).
void singer_list_get_new(int page, int limit, NEXUS_SurfaceHandle dst_surface);
// page composed into one of the three page pictures (others: nothing), waiting for the worker.
void get_singer_page(int page, NEXUS_SurfaceHandle dst_surface);
void show_search_singer_page(void);
void get_up_down_singer_page(void);
// One singer picture (up to 132 x 154) into g_singer_picture, or 160 rows cleared when pictures
// are off or the file does not open; name is not drawn.
void Singer_list_disp_get(char* path, char* name);
