// The song list page of the 3-D skin and what the other list pages share of it: the saved
// search (kept while a child page is open) and the drag that turns a page. Main thread only.
#pragma once
#include "platform/display/nexus_surface.h"
#include "vexo_vga/3d_ui/search/list_queries.h"

// The search input and page saved before a child page opens, restored by the list page's return
// (main thread).
extern char g_search_Spare_bak[21];
extern char g_search_Bihua_bak[11];
extern int g_search_type_bak;       // input method
extern int g_search_zibu_bak;       // word count
extern int g_search_cur_page_bak;   // page

// The frame of a list page, published whole: background, logo, arcs, common bar, search button,
// back button and the title VGA_3th_show_tip(tip). tabs 0 or 1: with the language tab strip (1:
// the selected tab lit) and the three page images cleared to transparent; -1: no strip and the
// page images filled with the clean background under the tile area; -2: no strip and the page
// images cleared to transparent.
void draw_list_page_frame(int tabs, int tip);
// Saves the search input, method, word count and page.
void save_search_terms(void);
// Puts the saved search input, strokes, method and word count back (not the page).
void restore_search_terms(void);
// What a tile list page does each pass after its own cases: keys 178 and 181 turn to the
// previous and next page of a list of two pages or more while no effect runs, and are used up
// (true: a key was there); list_page_touches: the page's tabs (when given), the search buttons,
// tiles, page bar and back button while no effect runs, then the drag that turns a page.
bool list_page_key(void);
// busy_tabs: what the tabs take of a pass while an effect runs or the page's pictures are composed.
void list_page_touches(void (*tabs)(void) = nullptr, void (*busy_tabs)(void) = nullptr);
// The tiles of the current page come onto the screen: the rows drop in from the top, bottom row
// first, then their names and singers swing. The caller has built the list, set the page and
// drawn the page frame; VGA_SongCLimit is left set for the page. Runs to its end (about 36
// frames of 10 ms). text_bases: the four tile backgrounds (by language class) that cover the
// names while they swing, and no pictures are loaded (the cloud page); null: the song page's.
void display_entry_song_action(NEXUS_SurfaceHandle const* text_bases = nullptr);
// The drag handler of the list pages: a press inside the tile grid starts a drag; one of more
// than 30 pixels on a list of two pages or more arms the page flip of its direction (0 right,
// 1 left, 2 down, 3 up; ties count as vertical) and starts the renderer. A touch while a flip
// runs keeps the renderer running and does not take the flip over: its swipe waits (below).
// A release more than 30 pixels from where its drag began is that drag's end, though the moves
// between were lost (a full touch ring drops moves when the main loop falls behind): it is no
// tap on a tile, and on a list of two pages or more it arms the flip its direction asks for.
void Song_slide_proc(void);
bool song_release_ends_a_drag(int x, int y);
// Swipes made while a flip runs each turn a page once it has ended: the list moves on by all of
// them at once. A list built anew (Show_SongList_3th(0)) forgets those not yet turned.
void song_swipes_forget(void);

// One pass of a tile list page (a featured category's songs, the featured song types, the dance,
// movie and opera songs), in this order: the song-name scroller restarted when asked; a changed
// catalogue only ends the pass; a cloud refresh lists again (rebuild with the word count) and
// shows the same page, or the last when the list shrank below it, and the pass goes on; then
// keys 178 and 181 (list_page_key), else the touches (list_page_touches with options, the
// page's own bar before the search buttons, or null).
struct ListPagePass {
    bool restart_song_names = false;
    void (*options)(void) = nullptr;
    void (*rebuild)(int words_count) = VGA_Make_SongList_3th_proc;
};
void list_page_pass(const ListPagePass& page);

// Selects language tab i of the song list page: nothing when it is already selected; else the
// tab's list with the search input emptied, letters as the method, on its first page.
void vga_3th_song_opt_cmd(int i);
// The language tab strip: a tab is chosen by a release on the tab the touch began on; the strip
// is redrawn with the hovered and the selected tab highlighted.
void Song_opt_proc(void);
// The strip while the page is busy: a tap on a tab is remembered and the tab opens on the first
// idle pass (Song_opt_proc), so that no tap is lost.
void song_opt_while_busy(void);
// Forgets the pressed, hovered and remembered tab (a page frame is drawn anew).
void song_opt_reset(void);

// The dance page's option bar: a release on the button pressed chooses its dance (0 to 7) and
// lists it; the ninth button only changes its picture.
extern bool wuqu_opt_flag;  // main thread
void Song_wuqu_opt_proc(void);

// A picture's rectangle (sx, sy, w, h) blended over the page background (surface 0 of g_tmp_tbuf)
// into the back buffer at (x, y); over what the back buffer holds there when in_place. Nothing
// for a missing picture.
void list_page_blend(NEXUS_SurfaceHandle* src, int sx, int sy, int w, int h, int x, int y, bool in_place = false);

// The page of the current list nearest to page: page itself, or the last one (0 for an empty
// list).
int song_page_within_list(int page);
