// The chart page of the 3-D skin: nine chart discs on a carousel the renderer draws (render
// mode 8), the portraits that flip on them while they rest, the static fan of chart cards, and a
// chart's list of nine rows a page that orders a song with a flight to the ordered-songs button.
// Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// The portrait area of each carousel position at rest (the discs' screen places).
extern const Rect top_rect[9];

// Init handler of a chart's list page (g_VGA_Current_Top names the chart) and its hit test.
void init_top_song_list(int entry);
void VGA_3th_Top_Proc_SL(void);
// Hit test of the carousel page.
void VGA_3th_Top_Proc(void);
// The static fan of chart cards with the current chart's list.
void disp_top_page(void);

// The longest the opening waits for the renderer's next frame while it puts the discs at rest,
// ms, and the most frames it takes (a slow renderer is waited for; one that stops drawing, or
// draws on without ever putting the discs at rest, is not).
constexpr unsigned kTopEntryLimitMs = 5000;
constexpr unsigned kTopEntryMaxFrames = 600;

// ---- what the portrait flips keep between frames (main thread) ----
struct TopFlipState {
    int i = 0;                // frame of the flip, 0..49; 50 and more: waiting
    long long start_time = 0; // when the last flip started, ms
    long long end_time = 0;
    int j = 0;                // disc being flipped
    int k = 0;                // its carousel position
    int m = 0;                // style: 0 from the top, 1 left, 2 bottom, 3 right
    int icon_state[9] = {};   // portrait set each disc shows next
};
TopFlipState& top_flip_state(void);
// Tests: the carousel's drag and the list's press point and arrows back to none.
void top_page_reset_press(void);
void top_list_reset_press(void);

// ---- the list's parts (chart_list.cpp) ----
// Rows a page of the chart list holds, and the page surfaces' row tops.
constexpr int kTopRows = 9;
constexpr int kTopListX = 425, kTopListY = 141, kTopListW = 410, kTopListH = 460;
extern const int top_row_top[9];
// Top of the page label ("page/pages", centred) in the page surfaces.
constexpr int kTopListNumberY = 432;
// Step t (0-19) of a page sliding in (xmode 2 from the right, 1 from the left): the list
// background, then the current page's columns that have come in, published.
void top_list_slide_frame(int xmode, int t);
// Pages of nine that hold count songs (a partial last page counts).
int top_page_count(int count);
// The tapped row flies from its place to the ordered-songs button: 13 - row frames after the
// first, the first held 100 ms, the others 10 ms.
void top_row_flight(int row);
