// The combined search of the 3-D skin, opened from the main page: an input panel (pinyin
// initials, handwriting or strokes, chosen by three method icons), then a result page of four
// areas side by side, of which area 2 pages the matching singers (4 a page) and area 3 the
// matching songs (10 a page), each paged by buttons, page bar, wheel or swipe. A song row orders
// its song; a singer row opens that singer's songs. Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

constexpr int Super_page_singer = 4;
constexpr int Super_page_song = 10;
// The method icons (pinyin, handwriting, stroke) and their pictures in search.search_buf (the
// pressed ones 5 further).
extern const Rect super_search_icon_d[3];
extern const int search_icon_index[3];
// Singer and song rows, relative to their area.
extern const Rect Super_singer_list[4];
extern const Rect Super_song_list[10];
// Song row colours (text, edge): pair 0 normal, 1-3 highlighted.
extern const unsigned super_song_colours[4][2];

// ---- state (main thread only) ----
extern int super_search_index;     // chosen input method, kept between visits
extern int g_Search_result[3][10];  // song slots of area 3: [0] current, [1] previous, [2] next page
extern int g_Ssong_TTotal;          // matching songs
extern int g_Ssong_TTpage, g_Ssong_CURpage, g_Ssong_UPpage, g_Ssong_DNpage;
extern int g_Ssong_CURlimit, g_Ssong_UPlimit, g_Ssong_DNlimit;
extern int g_SearchSong_index;      // 3 while an order names g_Search_result
extern int g_main_refresh;          // set when the main page is to redraw itself

// ---- the input panel ----
// xmode 0: the main page's button (singer.other_d[1]) that opens the panel; 1: the open panel's
// method icons, close box and outside press.
void vga_3th_super_search_method(int xmode);
void VGA_3th_Super_Search_input_proc(void);
void VGA_3th_Super_Search_Pingyin(void);
void VGA_3th_Super_Search_input_esc(int entry);
// -1 the screen under the panel back, 0/10 the method icons (10 also shows them), 1 the panel,
// 2 save the screen then the panel, 3 as 2 without the reveal.
void show_super_search_icon(int xmode);

// ---- the result page ----
void VGA_3th_Super_Search_init(void);
void VGA_3th_Super_Search_proc(void);
void VGA_3th_Super_Search_esc(int entry);
// Area 0-3 drawn: xmode 0 as it is, 1 previous page, 2 next page.
void vga_3th_show_supersearch(int area, int xmode);
// Song row row of area with text in colour pair pair; disp 1 restores its background first and
// shows it.
void show_song_list1(int area, int row, char* text, int pair, int disp);
void Super_Search_page_proc(int area);
void Super_Search_select_proc(int area);
// The swipe; mode 1 only tells whether a swipe is marked as dragging. True while a press point
// is held (mode 0).
int Super_Search_page_Slide(int mode);
void set_slide_page(int area);
void Super_slide_proc(int area, int direct, int offset, int x, int y, int w, int h);
// The three song slots: 0 built for the current page, 1 shifted to the previous page, 2 to the
// next.
void VGA_Make_SongList_supersearch(int mode);
void VGA_Make_SongList_supersearch_(int slot, int page, int limit);

// The local songs that match the typed input (the page's count and slots agree on it).
bool super_search_song_matches(int song);
// Tests: every function static back to its first value (the panel's and the swipe's parts).
void super_search_reset(void);
void super_search_panel_reset(void);
void super_search_slide_reset(void);
