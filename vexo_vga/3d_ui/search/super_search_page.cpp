// The combined search's result page: four areas side by side (a note, an unused song area, the
// singers and the songs that match), their page slots, their drawing, paging and selection.
// Main thread only.
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/search/search_panel.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/classic/song_list_internal.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Shows the matches of the typed input in areas side by side and lets the guest page through them
// and choose. Opening the page saves the screen, counts the matches, draws the areas and installs
// VGA_3th_Super_Search_proc, which runs swipe, paging and selection in each pass. Song indexes sit
// in three slots, so the neighbouring pages are ready before they are asked for. Slots and total
// use the same matcher, which keeps rows and page count in step. Lists are redrawn by copying the
// area's picture back and blending text over it, so those pictures must stay loaded while the page
// is open.
const Rect Super_singer_list[4] = {{32, 60, 240, 100}, {32, 160, 240, 100}, {32, 260, 240, 100}, {32, 360, 240, 100}};
const Rect Super_song_list[10] = {{32, 77, 240, 36},  {32, 113, 240, 36}, {32, 146, 240, 36}, {32, 183, 240, 36},
                                  {32, 223, 240, 36}, {32, 262, 240, 36}, {32, 299, 240, 36}, {32, 340, 240, 36},
                                  {32, 382, 240, 36}, {32, 421, 240, 36}};
const unsigned super_song_colours[4][2] = {
    {0xFFFFFF00, 0xFF0000FF}, {0xFFFFFFFF, 0xFF0000FF}, {0xFFFFFFFF, 0xFF0000FF}, {0xFFFFFFFF, 0xFF0000FF}};

int g_Search_result[3][10];
int g_Ssong_TTotal, g_Ssong_TTpage, g_Ssong_CURpage, g_Ssong_UPpage, g_Ssong_DNpage;
int g_Ssong_CURlimit, g_Ssong_UPlimit, g_Ssong_DNlimit;
int g_SearchSong_index;
int g_main_refresh;

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kKeyPrev = 178, kKeyNext = 181;

// Remembers the look last drawn, so that a button is redrawn only when its state changes.
bool g_button_lit[4][2];   // previous/next buttons drawn pressed, by area
bool g_drag_flag[4];       // page bar dragged, by area
int g_drag_page[4] = {-1, -1, -1, -1};
// A row is chosen when press and release fall on the same one; -1 means that no row is pressed.
int g_singer_row = -1, g_song_row = -1;  // pressed rows

// The remainder of a negative number is negative in C++, so pages is added before the second one:
// page -1 of 5 gives -1, then 4. With no pages the result is 0 and nothing is divided.
int wrap(int page, int pages) { return pages <= 0 ? 0 : ((page % pages) + pages) % pages; }
// The last page holds what is left: 23 songs make 3 pages, of which pages 0 and 1 give 10 and page
// 2 gives 23 - 20 = 3.
int song_limit(int page) {
    if (g_Ssong_TTpage <= 0) return 0;
    return page < g_Ssong_TTpage - 1 ? Super_page_song : g_Ssong_TTotal - Super_page_song * page;
}

// The page's extent: the four areas' touch rectangles.
Rect page_extent() {
    const Rect& a = search.icon_c[0];
    const Rect& d = search.icon_c[3];
    return {a.x, a.y, d.x + d.w - a.x, a.h};
}
// The region the page covers and saves.
Rect result_region() {
    const Rect& a = search.icon_d[0];
    const Rect& d = search.icon_d[3];
    return {a.x, a.y, d.x + d.w - a.x, a.h};
}

Rect song_list_region(int a) { return {search.icon_d[a].x + 20, search.icon_d[a].y + 60, 252, 400}; }
Rect singer_list_region() { return {search.icon_d[2].x + 32, search.icon_d[2].y + 60, 240, 400}; }

// r is in screen coordinates; taking off the area's origin gives the same spot in its picture.
// Without this step new rows would be blended over the old ones.
void restore_region(int a, const Rect& r) {
    const Rect& f = search.icon_d[a];
    vga_copy(&search.icon_buf[a].surface, r.x - f.x, r.y - f.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}

void blend_text(int w, int h, int x, int y, int dw) {
    if (w <= 0) return;
    vga_blend(vga_3th_song_text_surface(), 0, 0, w, h, &g_surface_tbuf, x, y, dw, h, false);
}

const SONGDATA& slot_song(int slot, int row) { return g_SongData[g_Search_result[slot][row]]; }

void draw_singers(int xmode) {
    if (VGA_SingerListCount == 0) return;
    if (xmode == 1) VGA_SingerCurrent_Page = wrap(VGA_SingerCurrent_Page - 1, VGA_SingerTPage);
    if (xmode == 2) VGA_SingerCurrent_Page = wrap(VGA_SingerCurrent_Page + 1, VGA_SingerTPage);
    const int rest = VGA_SingerListCount % Super_page_singer;
    // 10 singers make 3 pages and the last shows 2. With 8 singers the remainder is 0, and the
    // last page must keep all 4 rows.
    VGA_SingerCLimit = VGA_SingerCurrent_Page == VGA_SingerTPage - 1 && rest != 0 ? rest : Super_page_singer;
    const Rect r = singer_list_region();
    restore_region(2, r);
    for (int t = 0; t < VGA_SingerCLimit; t++) {
        const SINGERDATA& s = g_SingerData[search_singer_result[VGA_SingerCurrent_Page * Super_page_singer + t]];
        char path[64];
        singer_picture_path(path, s, true);
        Singer_list_disp_get(path, nullptr);
        const int x = search.icon_d[2].x + Super_singer_list[t].x, y = search.icon_d[2].y + Super_singer_list[t].y;
        vga_blend(&g_singer_picture.surface, 0, 0, 132, 154, &g_surface_tbuf, x, y, 77, 90, false);
        char name[16];
        snprintf(name, sizeof name, "%.10s", s.sname);
        const int w = str_to_buf(24, name, 0xFFFFFF00, 0xFF0080C0, '1');
        // The drawn width is 12 pixels a byte, whatever width was rendered: a name of 6 bytes
        // takes 72 pixels.
        blend_text(w, 24, x + 77 + 10, y + 20, 12 * (int)strlen(name));
    }
    update_disp(r.x, r.y, r.w, r.h);
    show_page_bar(7);
}

void draw_songs(int xmode) {
    if (g_Ssong_TTotal == 0) return;
    // Slot 0 must be up to date before its rows are read below. Mode 0 rebuilds all three slots
    // around g_Ssong_CURpage, which is how a page picked on the page bar takes effect.
    VGA_Make_SongList_supersearch(xmode);
    const Rect r = song_list_region(3);
    restore_region(3, r);
    for (int v = 0; v < g_Ssong_CURlimit; v++) {
        char text[40];
        snprintf(text, sizeof text, "%d.%.20s", v + 1, slot_song(0, v).SongName);
        show_song_list1(3, v, text, 0, 0);
    }
    update_disp(r.x, r.y, r.w, r.h);
    show_page_bar(8);
}

// Area 1 holds the shared song list; the page empties it on entry, so it only shows after a
// list was built behind the page's back.
void draw_shared_songs(int xmode) {
    if (VGA_SongListCount == 0) return;
    if (xmode == 1) VGA_Current_Page = wrap(VGA_Current_Page - 1, VGA_SongTPage);
    if (xmode == 2) VGA_Current_Page = wrap(VGA_Current_Page + 1, VGA_SongTPage);
    VGA_SongCLimit = VGA_Current_Page < VGA_SongTPage - 1 ? Super_page_song
                                                          : VGA_SongListCount - Super_page_song * VGA_Current_Page;
    const Rect r = song_list_region(1);
    restore_region(1, r);
    for (int v = 0; v < VGA_SongCLimit; v++) {
        char text[40];
        snprintf(text, sizeof text, "%d.%.20s", v + 1,
                 g_SongBuffer[search_song_result[VGA_Current_Page * Super_page_song + v]].SongName);
        show_song_list1(1, v, text, 0, 0);
    }
    update_disp(r.x, r.y, r.w, r.h);
    show_page_bar(6);
}

void redraw_area(int a) { vga_3th_show_supersearch(a, 0); }

// Where the page bar of area a stores its page.
int* area_page(int a) { return a == 1 ? &VGA_Current_Page : a == 2 ? &VGA_SingerCurrent_Page : &g_Ssong_CURpage; }
int area_pages(int a) { return a == 1 ? VGA_SongTPage : a == 2 ? VGA_SingerTPage : g_Ssong_TTpage; }

void page_bar(int a, int event) {
    const Rect& bar = search.icon_c[4 + a];
    const bool on = pointer_in(bar);
    if (event == EV_DOWN) {
        // A drag goes on only in the bar where it began; a press already taken by something else
        // does not start one.
        if (on && (!press_flag || g_drag_flag[a])) {
            press_flag = true;
            g_drag_flag[a] = true;
            const int pages = area_pages(a);
            // On a bar 200 wide with 5 pages, a pointer 90 from its left edge gives 90 * 5 / 200 =
            // page 2. The order of the two limits below matters: with no pages the first gives -1
            // and the second brings it back to 0.
            int page = bar.w > 0 ? (g_cur_mousex - bar.x) * pages / bar.w : 0;
            if (page >= pages) page = pages - 1;
            if (page < 0) page = 0;
            *area_page(a) = page;
            if (page != g_drag_page[a]) {
                g_drag_page[a] = page;
                // While the drag lasts only the bar follows the pointer; the list itself is
                // redrawn when the drag ends, by release or by leaving the bar.
                show_page_bar(5 + a);
            }
        } else if (!on && g_drag_flag[a]) {
            g_drag_flag[a] = false;
            redraw_area(a);
        }
    } else if (event == EV_UP) {
        // A release ends the drags of all paged areas, whichever area this call is for. Area 0 has
        // no pages.
        for (int k = 1; k < 4; k++)
            if (g_drag_flag[k]) {
                g_drag_flag[k] = false;
                redraw_area(k);
            }
    }
}

void page_button_look(int a, int b, bool pressed) {
    // Buttons follow the areas from index 8, two for each: area 2 has 12 and 13, area 3 has 14 and
    // 15. The released look is simply the area's own picture.
    const Rect& r = search.icon_d[8 + 2 * a + b];
    const Rect& f = search.icon_d[a];
    vga_copy(&search.icon_buf[a].surface, r.x - f.x, r.y - f.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    if (pressed)
        vga_blend(&search.icon_buf[8 + 2 * a + b].surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, false);
    update_disp(r.x, r.y, r.w, r.h);
}
}  // namespace

namespace {
// The typed input as the slots compare it, worked out once for a walk of the songs.
struct SlotMatch {
    // len must stay declared before initials, because members are initialised in the order of
    // their declaration and the query is built from len.
    int len = (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input);
    InitialsQuery initials = initials_query(len);
    bool operator()(const SONGDATA& s) const {
        switch (g_vga_navigation_flag) {
        case 2: return initials_match(s, initials);
        // The title must begin with the typed bytes exactly; with nothing typed, each song whose
        // language is not '6' matches.
        case 0: return s.Language != '6' && memcmp(s.SongName, g_VGA_Spare_Input, (size_t)len) == 0;
        default: return false;
        }
    }
};
}  // namespace

bool super_search_song_matches(int song) { return SlotMatch{}(g_SongData[song]); }

// Fills one slot by walking the local songs and numbering the matches from 0: match 21 is page 2,
// row 1. The walk stops once the page is full or passed. Entries from limit on keep their old
// values, so readers must stay below the slot's limit.
void VGA_Make_SongList_supersearch_(int slot, int page, int limit) {
    g_SongBuffer = g_SongData;
    if (g_SongData == nullptr || limit <= 0) return;
    const SlotMatch match;
    int n = 0;
    for (uint32_t i = 0; i < g_local_song_cnt; i++) {
        if (!match(g_SongData[i])) continue;
        const int p = n / Super_page_song, row = n % Super_page_song;
        n++;
        if (p < page) continue;
        if (p > page || row >= limit) break;
        g_Search_result[slot][row] = (int)i;
    }
}

// Paging one step shifts the slots and walks the songs once, for the new neighbour only. With 3
// pages and page 0 shown, previous is 2 and next is 1; mode 1 then makes 2 current, 0 next and 1
// previous.
void VGA_Make_SongList_supersearch(int mode) {
    const int pages = g_Ssong_TTpage;
    if (mode == 1) {
        g_Ssong_DNpage = g_Ssong_CURpage;
        g_Ssong_CURpage = g_Ssong_UPpage;
        g_Ssong_UPpage = wrap(g_Ssong_UPpage - 1, pages);
        g_Ssong_DNlimit = g_Ssong_CURlimit;
        g_Ssong_CURlimit = g_Ssong_UPlimit;
        g_Ssong_UPlimit = song_limit(g_Ssong_UPpage);
        // The current slot has to move to the next one before it is overwritten by the previous
        // one; the page numbers and limits above follow the same order.
        memcpy(g_Search_result[2], g_Search_result[0], sizeof g_Search_result[0]);
        memcpy(g_Search_result[0], g_Search_result[1], sizeof g_Search_result[0]);
        VGA_Make_SongList_supersearch_(1, g_Ssong_UPpage, g_Ssong_UPlimit);
        return;
    }
    if (mode == 2) {
        g_Ssong_UPpage = g_Ssong_CURpage;
        g_Ssong_CURpage = g_Ssong_DNpage;
        g_Ssong_DNpage = wrap(g_Ssong_DNpage + 1, pages);
        g_Ssong_UPlimit = g_Ssong_CURlimit;
        g_Ssong_CURlimit = g_Ssong_DNlimit;
        g_Ssong_DNlimit = song_limit(g_Ssong_DNpage);
        memcpy(g_Search_result[1], g_Search_result[0], sizeof g_Search_result[0]);
        memcpy(g_Search_result[0], g_Search_result[2], sizeof g_Search_result[0]);
        VGA_Make_SongList_supersearch_(2, g_Ssong_DNpage, g_Ssong_DNlimit);
        return;
    }
    // Neighbours wrap round the ends, so with a single page all three slots hold page 0, and with
    // two pages previous and next are the same page.
    g_Ssong_CURpage = wrap(g_Ssong_CURpage, pages);
    g_Ssong_UPpage = wrap(g_Ssong_CURpage - 1, pages);
    g_Ssong_DNpage = wrap(g_Ssong_CURpage + 1, pages);
    g_Ssong_CURlimit = song_limit(g_Ssong_CURpage);
    g_Ssong_UPlimit = song_limit(g_Ssong_UPpage);
    g_Ssong_DNlimit = song_limit(g_Ssong_DNpage);
    VGA_Make_SongList_supersearch_(0, g_Ssong_CURpage, g_Ssong_CURlimit);
    VGA_Make_SongList_supersearch_(1, g_Ssong_UPpage, g_Ssong_UPlimit);
    VGA_Make_SongList_supersearch_(2, g_Ssong_DNpage, g_Ssong_DNlimit);
}

void show_song_list1(int area, int row, char* text, int pair, int disp) {
    const Rect& a = search.icon_d[area];
    const Rect& u = Super_song_list[row];
    int x = a.x + u.x, w = 240;
    const int y = a.y + u.y;
    // The label of this row is "10.", one digit longer than the others, so it starts 12 pixels
    // further left and gets 12 more in width.
    if (row == 9) x -= 12, w += 12;
    if (disp) vga_copy(&search.icon_buf[area].surface, x - a.x, y - a.y, &g_surface_tbuf, x, y, w + 24, 24);
    const int tw = str_to_buf(24, text, super_song_colours[pair][0], super_song_colours[pair][1], '1');
    // Text wider than the row is squeezed into it, so a title rendered 300 wide is drawn at 240.
    blend_text(tw, 24, x, y, tw > w ? w : tw);
    if (disp) update_disp(x, y, w + 24, 24);
}

void vga_3th_show_supersearch(int area, int xmode) {
    switch (area) {
    case 0: {
        const int lang = g_Language_Index >= 0 && g_Language_Index < 3 ? g_Language_Index : 0;
        char text[64];
        snprintf(text, sizeof text, "%s", VGA_3th_other_string[16][lang]);
        const int w = str_to_buf(24, text, 0xFFFFFF00, 0xFF0000FF, '1');
        const int x = search.icon_d[0].x + 32, y = search.icon_d[0].y + 77;
        blend_text(w, 24, x, y, w);
        update_disp(x, y, w > 0 ? w : 1, 24);
        break;
    }
    case 1: draw_shared_songs(xmode); break;
    case 2: draw_singers(xmode); break;
    case 3: draw_songs(xmode); break;
    default: break;
    }
}

void VGA_3th_Super_Search_init(void) {
    show_super_search_icon(-1);
    VGA_3th_Search_surface(1, 0);
    // The index selects the layout that the next call loads, so it has to be set first.
    search.cur_index = 3;
    if (VGA_3th_Search_surface(0, 1) < 0) {
        // Without the page's pictures the guest is back on the main page.
        VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
        VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
        update_disp(0, 0, 1280, 720);
        return;
    }
    const Rect q = result_region();
    // This copy of the screen is what VGA_3th_Super_Search_esc puts back, so it must be taken
    // before anything of the page is drawn.
    vga_copy(&g_surface_tbuf, q.x, q.y, &g_tmp_tbuf.surface[0], q.x, q.y, q.w, q.h);
    vga_copy(&g_tmp_tbuf.surface[2], q.x, q.y, &g_surface_tbuf, q.x, q.y, q.w, q.h + 50);
    for (int a = 0; a < 4; a++) {
        const Rect& d = search.icon_d[a];
        vga_copy(&search.icon_buf[a].surface, 0, 0, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    }
    char typed[sizeof g_VGA_Spare_Input];
    snprintf(typed, sizeof typed, "%s", g_VGA_Spare_Input);
    const int w = str_to_buf(24, typed, 0xFFFFFF00, 0xFF0000FF, '1');
    // The typed text is centred 96 pixels into each area. It sits above the list regions, which
    // begin 60 pixels down, so redrawing a list does not wipe it.
    for (int a = 0; a < 4; a++) blend_text(w, 24, search.icon_d[a].x + 96 - w / 2, search.icon_d[0].y + 18, w);
    update_disp(q.x, q.y, q.w, q.h);

    g_VGA_Current_Singer_Type = '8';
    VGA_Make_SingerList(0);
    VGA_SingerCurrent_Page = 0;
    VGA_SingerTPage = (VGA_SingerListCount + Super_page_singer - 1) / Super_page_singer;
    // draw_singers returns early on an empty list and would leave an older row count in place,
    // which Super_Search_select_proc uses for its hit test.
    if (VGA_SingerListCount == 0) VGA_SingerCLimit = 0;

    // The shared builder would also count cloud songs, which the slots never hold: the count is
    // taken from the same local songs the slots are filled from.
    g_SongBuffer = g_SongData;
    g_Ssong_TTotal = 0;
    const SlotMatch match;
    for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++)
        if (match(g_SongData[i])) g_Ssong_TTotal++;
    g_Ssong_CURpage = 0;
    g_Ssong_TTpage = (g_Ssong_TTotal + Super_page_song - 1) / Super_page_song;
    VGA_Make_SongList_supersearch(0);
    VGA_SongListCount = 0;
    for (int a = 0; a < 4; a++) vga_3th_show_supersearch(a, 0);
    VEXO_ESC_PROC = VGA_3th_Super_Search_esc;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Super_Search_proc;
}

void VGA_3th_Super_Search_proc(void) {
    // The swipe goes first, because paging and selection ask in the same pass whether one is
    // dragging and then stand back. Paging precedes selection so that a press on a button is
    // already marked in press_flag.
    Super_Search_page_Slide(0);
    Super_Search_page_proc(2);
    Super_Search_page_proc(3);
    Super_Search_select_proc(3);
    Super_Search_select_proc(2);
    // A selection may have opened another page with its own handler; closing this one afterwards
    // would draw the saved screen over it.
    if (VEXO_CUR_PROC_MOUSE != VGA_3th_Super_Search_proc) return;
    // press_flag is still clear only if nothing above took the press, so a new press outside the
    // four areas closes the page.
    if ((g_msflag & 0x0F) == EV_DOWN && !press_flag && !pointer_in(page_extent())) {
        g_chang_mouse_flag = 0;
        VGA_3th_Super_Search_esc(0);
    }
}

void VGA_3th_Super_Search_esc(int) {
    // The region is read from the layout before the call below releases the page's pictures.
    const Rect q = result_region();
    VGA_3th_Search_surface(1, 0);
    vga_copy(&g_tmp_tbuf.surface[0], q.x, q.y, &g_surface_tbuf, q.x, q.y, q.w, q.h);
    set_slide_page(-1);
    vga_copy(&g_tmp_tbuf.surface[2], q.x, q.y, &g_tmp_tbuf.surface[0], q.x, q.y, q.w, q.h);
    update_disp(q.x, q.y, q.w, q.h);
    g_main_refresh = 1;
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
}

void Super_Search_page_proc(int a) {
    if (Super_Search_page_Slide(1) != 0) {
        // A swipe takes over the page change, so bar drags are dropped without the redraw that
        // normally ends them.
        for (bool& f : g_drag_flag) f = false;
        return;
    }
    const int event = g_msflag & 0x0F;
    // Keys go to the area under the pointer. Other keys than the two paging ones also end here,
    // and the buttons and the bar are not handled in that pass.
    if (g_keyflag != 0 && pointer_in(search.icon_d[a])) {
        if (g_keyflag == kKeyPrev) vga_3th_show_supersearch(a, 1);
        if (g_keyflag == kKeyNext) vga_3th_show_supersearch(a, 2);
        g_chang_mouse_flag = 0;
        Box_Key_Borad = 0;
        return;
    }
    for (int b = 0; b < 2; b++) {
        const bool on = pointer_in(search.icon_d[8 + 2 * a + b]);
        // press_flag limits a held button to one page per press, while the pressed look below
        // follows the pointer on and off the button.
        if (event == EV_DOWN && on && !press_flag) {
            press_flag = true;
            vga_3th_show_supersearch(a, b == 0 ? 1 : 2);
        }
        const bool pressed = event == EV_DOWN && on;
        if ((event == EV_DOWN || event == EV_UP) && pressed != g_button_lit[a][b]) {
            g_button_lit[a][b] = pressed;
            page_button_look(a, b, pressed);
        }
    }
    if (event == EV_UP) press_flag = false;
    page_bar(a, event);
}

void Super_Search_select_proc(int a) {
    if (a != 2 && a != 3) return;
    if (Super_Search_page_Slide(1) != 0) {
        g_singer_row = g_song_row = -1;
        return;
    }
    const int event = g_msflag & 0x0F;
    const bool singers = a == 2;
    const int limit = singers ? VGA_SingerCLimit : g_Ssong_CURlimit;
    int hit = -1;
    for (int r = 0; r < limit && r < (singers ? Super_page_singer : Super_page_song); r++) {
        Rect row = singers ? Super_singer_list[r] : Super_song_list[r];
        row.x += search.icon_d[a].x;
        row.y += search.icon_d[a].y;
        // Touch rows of songs start 10 pixels above their text and some overlap: 137 pixels down
        // the area lies in both row 1 (from 103) and row 2 (from 136). The search stops at the
        // first hit, so the upper row wins.
        if (!singers) row.y -= 10;
        if (pointer_in(row)) {
            hit = r;
            break;
        }
    }
    int& pressed = singers ? g_singer_row : g_song_row;
    if (event == EV_DOWN && !press_flag && hit >= 0) {
        press_flag = true;
        pressed = hit;
        return;
    }
    if (event != EV_UP) return;
    const int was = pressed;
    pressed = -1;
    press_flag = false;
    // Sliding off to another row before the release cancels the choice.
    if (hit < 0 || hit != was) return;
    if (singers) {
        const SINGERDATA& s = g_SingerData[search_singer_result[VGA_SingerCurrent_Page * Super_page_singer + hit]];
        // The whole field is copied and a terminator added behind it, so a name that fills the
        // field still ends properly.
        memcpy(g_VGA_NSinger, s.sname, sizeof s.sname);
        g_VGA_NSinger[sizeof s.sname] = '\0';
        VGA_3th_Search_surface(1, 0);
        set_slide_page(-1);
        VGA_3th_Init_Singer_Song_List(0);
        return;
    }
    char text[40];
    snprintf(text, sizeof text, "%d.%.18s", hit + 1, slot_song(0, hit).SongName);
    // The highlight pair comes from the pointer position: x 643 gives 3, and x 640 gives 0, which
    // is raised to 1 because pair 0 is the normal colour.
    int pair = g_cur_mousex % 4;
    if (pair == 0) pair = 1;
    show_song_list1(3, hit, text, pair, 1);
    // Has to be set before the order, as hit is a row of slot 0 in g_Search_result and not of the
    // shared song list.
    g_SearchSong_index = 3;
    Vexo_VGA_Select_Song_3th(hit, 0);
}

// Page numbers, limits and totals are left alone here; VGA_3th_Super_Search_init works them out
// anew.
void super_search_reset(void) {
    super_search_panel_reset();
    for (auto& b : g_button_lit) b[0] = b[1] = false;
    for (bool& f : g_drag_flag) f = false;
    for (int& p : g_drag_page) p = -1;
    g_singer_row = g_song_row = -1;
    super_search_slide_reset();
}
