// Building the pages of the current song list: tiles into a work slide, a slide composed into a
// page surface, the neighbours of the current page, the search panel's first page, and the
// singer list's restart. Main thread.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

// Pages are made in two steps: the texts and buttons of up to nine songs are drawn into a work
// slide, then the slide is composed into the page surface that is shown. Pictures have to be in
// the slide before the second step. A list position leads to its record through
// search_song_result, which indexes g_SongBuffer. Each slide belongs to the page surface of the
// same direction, and when the delete list changes both are redone for the current page and its
// neighbours.
Singer_Slide* g_Slide_Current;
Singer_Slide* g_Slide_Up;
Singer_Slide* g_Slide_Dn;

namespace {
bool cloud_only(const SONGDATA& r) { return r.MP3Background[2] == 'S'; }

// A fixed-width field as text without its trailing blanks.
template <size_t N>
void field_text(char (&out)[N + 1], const char (&field)[N]) {
    // The field need not end in a zero byte, so out is one byte longer; a 20-byte SongName takes
    // name[21], and any other size does not compile.
    memcpy(out, field, N);
    out[N] = '\0';
    remove_str_space(out);
}

// Nothing checks position here; callers keep it below VGA_SongListCount.
const SONGDATA& list_song(int position) { return g_SongBuffer[search_song_result[position]]; }

// The page the built slides hold song tiles with delete marks for; null when they hold none
// (main thread).
void (*tiles_page)(int);
}  // namespace

// With 20 songs on 3 pages, pages 0 and 1 have 9 tiles and page 2 has 20 % 9 = 2. With 18 songs
// the remainder is 0 and the last page, 1, is raised to 9. The page must lie within the list,
// since a page past the end also gets the remainder.
int song_page_tiles(int page) {
    int n = VGA_SongListCount % SONG_PAGE_ROWS;
    if ((n == 0 && page == VGA_SongTPage - 1) || page < VGA_SongTPage - 1) n = SONG_PAGE_ROWS;
    return n;
}

// A list of one page is its own neighbour on both sides. An empty list gives -1, so callers test
// the count first.
int song_page_prev(int page) { return page <= 0 ? VGA_SongTPage - 1 : page - 1; }

int song_page_next(int page) { return page + 1 >= VGA_SongTPage ? 0 : page + 1; }

void song_page_cells(int page, Singer_Slide* slide, int language[9]) {
    // Remembers which page the tiles were drawn for, which song_tiles_follow_delete_list compares
    // later; null on the cloud page keeps its tiles out of that update.
    tiles_page = VEXO_CUR_INIT_PROC == VGA_3th_Init_ServerSong ? nullptr : VEXO_CUR_INIT_PROC;
    const int n = song_page_tiles(page);
    const int w = song.sl_c[0].w, h = song.sl_c[0].h;
    for (int i = 0; i < SONG_PAGE_ROWS; i++) {
        language[i] = 0;
        if (i >= n) {
            // Slides are reused, so an unused cell would still show a tile of an earlier page.
            // Cell 5 lies at (2 * w, 1 * h).
            if (slide != nullptr) vga_3th_surface_fill(&slide->surface, Rect{w * (i % 3), h * (i / 3), w, h}, 0);
            continue;
        }
        const SONGDATA& r = list_song(page * SONG_PAGE_ROWS + i);
        char name[21], who[11], number[9];
        field_text(name, r.SongName);
        field_text(who, r.Singer);
        memcpy(number, r.SongNo, 8);
        number[8] = '\0';
        language[i] = r.Language;
        // The callee takes the index modulo 10, so 20 to 28 select cells 0 to 8.
        Show_song_list_set(slide, i + 20, name, who, number, r.Language, 0, cloud_only(r));
    }
}

// The preview buttons go on after the tiles are composed, straight onto the page surface; the
// slide never holds them. The loop also ends at the list's end: page 2 of 20 songs starts at
// position 18 and has two tiles.
void song_page_compose(int page, Singer_Slide* slide, Singer_Slide* dst, int language[9]) {
    if (slide == nullptr || dst == nullptr) return;
    bool flat[9] = {};
    composite_song_list(dst->surface, slide->surface, language, flat);
    const int first = page * SONG_PAGE_ROWS;
    for (int i = 0; i < SONG_PAGE_ROWS && first + i < VGA_SongListCount; i++)
        if (!cloud_only(list_song(first + i))) VGA_3th_draw_songlist_preview(dst->surface, language[i], false, i);
}

// The languages of a built page are not kept, so they are read from the list again; entries past
// VGA_SongCLimit stay 0, which marks an empty cell.
void song_page_compose_current(void) {
    if (g_Slide_Current == nullptr || g_Song_Page_Current == nullptr) return;
    int language[9] = {};
    const int first = VGA_Current_Page * SONG_PAGE_ROWS;
    for (int i = 0; i < VGA_SongCLimit && i < 9 && first + i < VGA_SongListCount; i++)
        language[i] = list_song(first + i).Language;
    song_page_compose(VGA_Current_Page, g_Slide_Current, g_Song_Page_Current, language);
}

bool song_tiles_follow_delete_list(void (*page)(int)) {
    // The null test matters because tiles_page is itself null on the cloud page and would
    // otherwise match.
    if (page == nullptr || page != tiles_page || VGA_SongListCount < 1) return false;
    const struct {
        Singer_Slide *slide, *surface;
        int at;
    } built[] = {{g_Slide_Current, g_Song_Page_Current, VGA_Current_Page},
                 {g_Slide_Up, g_Song_Page_Up, song_page_prev(VGA_Current_Page)},
                 {g_Slide_Dn, g_Song_Page_Dn, song_page_next(VGA_Current_Page)}};
    // All three pages are redone because a turn shows a neighbour as it was composed earlier,
    // without drawing its marks again.
    for (const auto& b : built) {
        if (b.slide == nullptr || b.surface == nullptr) continue;
        int language[9] = {};
        const int n = song_page_tiles(b.at);
        for (int i = 0; i < n; i++) {
            const SONGDATA& r = list_song(b.at * SONG_PAGE_ROWS + i);
            language[i] = r.Language;
            if (!cloud_only(r)) song_tile_delete_mark(b.slide, i, song_delete_listed(r.SongNo));
        }
        // The mark was changed only in the slide; the page surface shows the old one until it is
        // composed again.
        song_page_compose(b.at, b.slide, b.surface, language);
    }
    return true;
}

void make_song_list_src_page(int page, Singer_Slide* src) {
    int language[9];
    song_page_cells(page, src, language);
    // The pictures are loaded here on the calling thread, not through a request, so the slide is
    // complete on return and needs no wait.
    if (src != nullptr && VEXO_CUR_INIT_PROC != VGA_3th_Init_ServerSong)
        vga_3th_read_pic(SONG_PAGE_ROWS, song_page_tiles(page), page, src->surface);
}

void get_song_page(int page, Singer_Slide* src, Singer_Slide* dst) {
    int language[9];
    // make_song_list_src_page keeps its language array to itself, so the languages are gathered
    // here for composing; cells past the list's end get 0.
    for (int i = 0; i < SONG_PAGE_ROWS; i++) {
        const int position = page * SONG_PAGE_ROWS + i;
        language[i] = position < VGA_SongListCount ? list_song(position).Language : 0;
    }
    DPRINTF(1, "page is %d", page);
    make_song_list_src_page(page, src);
    song_page_compose(page, src, dst, language);
}

void get_up_down_song_page(void) {
    if (VGA_SongListCount < 1) return;
    get_song_page(song_page_prev(VGA_Current_Page), g_Slide_Up, g_Song_Page_Up);
    get_song_page(song_page_next(VGA_Current_Page), g_Slide_Dn, g_Song_Page_Dn);
}

// Only the current slide is redrawn and nothing is composed or shown here. The repaint registered
// at the end composes it into the page surface and draws the search panel over it; the neighbour
// slides keep what they were last built with.
void show_search_song_page(void) {
    if (VGA_SongListCount < 1) return;
    g_show_bar_page_all = VGA_SongTPage;
    g_show_bar_page_each = VGA_Current_Page;
    VGA_SongCLimit = song_page_tiles(VGA_Current_Page);
    for (int i = 0; i < song.total && i < 9; i++) song.list_state[i] = 0;
    make_song_list_src_page(0, g_Slide_Current);  // the query has just reset the page to 0
    Set_3D_Mode(0);
    song_list_prog(0, 0, 0, 0, 0);
}

void Show_TopSong_title_3th(int) {}

// The page goes back to 0 before the list is shown, as the old page may not exist in the new list.
// The page count is rounded up: 25 singers in 12 cells give (25 + 11) / 12 = 3 pages.
void VGA_Make_SingerList_3th(void) {
    VGA_Make_SingerList(0);
    VGA_SingerCurrent_Page = 0;
    // Without the singer pack's cells the list's own page count stays (no division by zero).
    if (singer.total > 0) VGA_SingerTPage = (VGA_SingerListCount + singer.total - 1) / singer.total;
    Show_SingerList_3th(0);
}
