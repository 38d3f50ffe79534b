// The list engine of the 3-D song pages: every song list of the skin (song page, new songs,
// featured categories, dance, movie and opera lists, one singer's songs, cloud songs, the search
// panel's results) shows its list as pages of nine tiles in a 3 x 3 grid.
//
// How a list page uses it (main thread):
//  1. Set the filter globals of the query and call VGA_Make_SongList(type, words) (vexo_vga.h):
//     it fills g_SongBuffer, search_song_result and VGA_SongListCount, sets VGA_Current_Page to 0
//     and VGA_SongTPage to the count divided by 9, rounded up.
//  2. Call Show_SongList_3th(0) (-1 on a page's first entry, the same thing): it builds the
//     current, previous and next page, shows the current one with the page bar and tells the
//     3-D layer the pages are ready. Every change of the list needs this call again: the
//     surfaces hold only the pages they were last built for.
//  3. Turn with Show_SongList_3th(1) (previous page, key 178) or (2) (next page, key 181); the
//     3-D compositor calls the same when a page-turn animation ends. A turn rotates the six
//     pointers below, shows the page that came in and rebuilds only the far neighbour.
//
// Surfaces (made by the song and singer packs, kept for the whole run):
//  - Slide_buf[3] (vga_3th.h): the text-and-picture layer of nine tiles in grid layout, cell i
//    at (w * (i % 3), h * (i / 3)) with w x h = song.sl_c[0].w x .h. The picture worker writes
//    the song pictures into the same slides (other rectangles of each cell).
//  - singer.buf[3]: the finished pages, tile i at (sl_c[i].x - sl_c[0].x, sl_c[i].y - sl_c[0].y),
//    each tile blended over its language background. They are what the page shows over its
//    background at song.area and the textures of the 3-D page turn (render thread, reads only).
//  - g_Slide_Current / g_Slide_Up / g_Slide_Dn into Slide_buf and g_Song_Page_Current / _Up / _Dn
//    (vga_3th_pages.h) into singer.buf: a rebuild sets element 0 current, 1 next, 2 previous.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_surface.h"

// ---- pages of the current list (main thread) ----
// Work slides of the current, previous and next page: pointers into Slide_buf, null before the
// first build.
extern Singer_Slide* g_Slide_Current;
extern Singer_Slide* g_Slide_Up;
extern Singer_Slide* g_Slide_Dn;

// Tiles on page of the current list: 9 on every page but the last, which holds the rest
// (9 when the count is a multiple of 9); 0 for an empty list.
int song_page_tiles(int page);
// The page before and after page, wrapping round the list's VGA_SongTPage pages.
int song_page_prev(int page);
int song_page_next(int page);

// The nine cells of page into slide: tiles of the list's songs, cells past its end cleared; no
// pictures. language receives each tile's Language byte (0 for a cleared cell).
void song_page_cells(int page, Singer_Slide* slide, int language[9]);
// Composes slide, built for page with those languages, into page surface dst without
// highlights and adds the preview buttons of its songs that are not cloud-only.
void song_page_compose(int page, Singer_Slide* slide, Singer_Slide* dst, int language[9]);
// The current page's work slide composed again into the current page surface (main thread,
// while no page turn runs).
void song_page_compose_current(void);
// Draws the nine tiles of page into slide src (cells past the list's end cleared) and loads
// their pictures at once (not on the cloud song page).
void make_song_list_src_page(int page, Singer_Slide* src);
// Builds page into src and composes it into page surface dst with the preview buttons.
void get_song_page(int page, Singer_Slide* src, Singer_Slide* dst);
// Rebuilds the previous and next page around VGA_Current_Page (nothing for an empty list).
void get_up_down_song_page(void);
// Redraws page 0 of a freshly queried list under the open search panel and asks the frame's
// composite step to show it (nothing for an empty list).
void show_search_song_page(void);
// Empty, kept for its name.
void Show_TopSong_title_3th(int xmode);

// ---- tiles and page composition ----
// The song picture the picture worker lays into a tile at (song.pic_offset_x, pic_offset_y).
constexpr int SONG_PICTURE_W = 84, SONG_PICTURE_H = 86;
// Language class of a song's Language byte: '1' 0, '2' 1, '3' 2, any other 3.
int get_song_bg_index(int language);
// Draws the delete mark of cell (0 to 8) of a slide: listed smaller on a red square, else plain.
void song_tile_delete_mark(Singer_Slide* slide, int cell, bool listed);
// The delete list changed: every tile of the three built pages redraws its delete mark from the
// list, both ways, and the pages are composed again, so that no page turn brings back a mark the
// list no longer holds. Only when page (the current page, or the one under a pop-up) is the one
// the tiles were built for and its tiles carry delete marks (not favourites, not cloud songs).
// true: the page surfaces changed, for the caller to show (main thread, no page turn running).
bool song_tiles_follow_delete_list(void (*page)(int));
// The current page surface over the page's background on the screen.
void song_page_show_current(void);
// Draws one tile into a slide: cell index % 10, the song name and singer through the song-name
// strip, and the tile's buttons (play next, favourite, delete mark; only play next for a
// cloud-only song, flagcount). song_nuber is not drawn (null on the cloud song page).
void Show_song_list_set(Singer_Slide* p_surface, int index, char* song_name, char* singer_name, char* song_nuber,
                        char language, int color_index, bool flagcount);
// Composes the tiles of a slide over their backgrounds into a page surface: language[i] is the
// tile's Language byte (0 for an empty cell), bhili[i] its highlight.
void composite_song_list(NEXUS_SurfaceHandle dst_surface, NEXUS_SurfaceHandle src_surface, int* language, bool* bhili);
// Adds the preview button of tile index to a page surface (not on the cloud song page).
void VGA_3th_draw_songlist_preview(NEXUS_SurfaceHandle dst_surface, int language, bool bhili, int index);
// xmode 2: composes the favourites page's six tiles of p_source into p_target; 0 does nothing.
void Slide_buf_update(Singer_Slide* p_target, Singer_Slide* p_source, int xmode);

// ---- hand-over with the picture worker ----
// The requester stores mode, page and limit, then the request code (release); the worker loads
// the code (acquire), then the parameters, and answers in the code. Main thread and picture
// worker; the atomics are the only guard.
//   g_singer_song_mode: 0 the current page and both neighbours, 1 the previous slide, 2 the next.
//   g_singer_song_page: the page; for mode 0 the page count x 65536 + the current page.
//   g_singer_song_limit: tiles on that page; for mode 0 the list's song count.
extern std::atomic<int> g_songlist_pic_flag;
extern std::atomic<int> g_singer_song_mode;
extern std::atomic<int> g_singer_song_page;
extern std::atomic<int> g_singer_song_limit;
// Codes of g_songlist_pic_flag (it starts idle, 3).
constexpr int PIC_SONGS_REQUEST = 1, PIC_SONGS_TAKEN = 2, PIC_SONGS_DONE = 3, PIC_SONGS_CURRENT_DONE = 4;
constexpr int PIC_SINGER_PAGE_REQUEST = 17, PIC_SINGER_PAGE_TAKEN = 18;
constexpr int PIC_SINGER_PICTURES_REQUEST = 273, PIC_SINGER_PICTURES_TAKEN = 546, PIC_SINGERS_DONE = 51;
// Stores a song-picture request; start also posts it (code 1), else it is only recorded.
void song_pic_request(int mode, int page, int limit, bool start);
// Waits in 10 ms steps, at most 1 s, until the worker reports songs done (3); false (logged)
// when it did not.
bool song_pic_wait_done(void);
// Waits in 2 ms steps, at most 1 s, while the worker is busy (neither 3 nor 51); false (logged)
// when it stayed busy.
bool song_pic_wait_idle(void);
// Waits in 10 ms steps, at most 1 s, until the worker reports a singer request done (51); false
// (logged) when it did not.
bool singer_pic_wait_done(void);

// ---- of the picture worker's module ----
// Draws the song pictures of limit tiles of page page_index (list positions pagelist x
// page_index + i) into surface.
void vga_3th_read_pic(int pagelist, int limit, int page_index, NEXUS_SurfaceHandle surface);
// Registers a late repaint of the current page by the frame's composite step (only mode takes
// effect; nothing for an empty list).
void song_list_prog(int mode, int page_up, int up_limit, int page_dn, int dn_limit);
// The same for any list page, also while the song list is empty (the singer page).
void list_repaint_request(int mode);

// ---- the ordered-songs page's view list ----
// Ring positions (ordered view) or PlayedList indices (played view) of the rows shown;
// order_song.total_song_cnt are valid. Main thread.
extern uint16_t vga_3th_played_list[300];
// Rebuilds vga_3th_played_list and the page count for the view (collection.order_state on the
// favourites page, else order_song.state) and the initial-letter filter.
void VGA_Make_SongList_3th(void);
// Redraws the ordered-songs page in its view (only while that page is current).
void Show_OrderSong_list_3th(int xmode);
// Rebuilds the singer list for the category and typed letters and shows its first page.
void VGA_Make_SingerList_3th(void);
