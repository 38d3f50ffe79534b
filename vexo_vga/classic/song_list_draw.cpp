// The song list of the classic list pages: nine rows a page with their buttons, the previous
// and next page kept ready as row sets and slide pictures, paging by rotating them, and the
// fly-in of the first paint. Main thread.
#include <cstdio>

#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"

using namespace list_draw;

int VGA_SongCLimit;
Song_List* g_VGA_Page_Current;
Song_List* g_VGA_Page_Dn;
Song_List* g_VGA_Page_Up;
int g_first_show_song_list_effect_flag;
int g_show_song_list_type, g_show_song_list_num_flag;
int g_select_song_bit_nomal, g_select_song_bit_insert;

short VGA_SongInsertP[9][4] = {{50, 117, 40, 40}, {50, 164, 40, 40}, {50, 210, 40, 40},
                               {50, 257, 40, 40}, {50, 303, 40, 40}, {50, 350, 40, 40},
                               {50, 395, 40, 40}, {50, 443, 40, 40}, {50, 488, 40, 40}};
short VGA_SongCollectP[9][4] = {{675, 121, 40, 40}, {675, 168, 40, 40}, {675, 214, 40, 40},
                                {675, 261, 40, 40}, {675, 307, 40, 40}, {675, 354, 40, 40},
                                {675, 399, 40, 40}, {675, 447, 40, 40}, {675, 492, 40, 40}};
short VGA_SongPreviewP[9][4] = {{730, 121, 40, 40}, {730, 168, 40, 40}, {730, 214, 40, 40},
                                {730, 261, 40, 40}, {730, 307, 40, 40}, {730, 354, 40, 40},
                                {730, 399, 40, 40}, {730, 447, 40, 40}, {730, 492, 40, 40}};
short VGA_SongLyricP[9][4] = {{620, 121, 40, 40}, {620, 168, 40, 40}, {620, 214, 40, 40},
                              {620, 261, 40, 40}, {620, 307, 40, 40}, {620, 354, 40, 40},
                              {620, 399, 40, 40}, {620, 447, 40, 40}, {620, 492, 40, 40}};

int list_draw::name_column_bytes(const char* name, int size, int width) {
    int n = 0;
    while (n < size && name[n] != '\0') n++;
    while (n > 0 && name[n - 1] == ' ') n--;
    if (n < width) return n;
    int cut = 0;
    for (int step; cut < n; cut += step) {
        step = (unsigned char)name[cut] >= 0x81 && cut + 1 < n ? 2 : 1;
        if (cut + step > width - 1) break;
    }
    return cut;
}

void list_draw::song_row_text(const SONGDATA& s, bool short_name, char* text, size_t size) {
    constexpr int kName = (int)sizeof s.SongName;
    if (g_show_song_list_type == 1) {
        if (g_show_song_list_num_flag != 0)
            snprintf(text, size, short_name ? "%.*s %.16s" : "%.*s %.20s", 8, s.SongNo, s.SongName);
        else snprintf(text, size, "%.20s", s.SongName);
    } else if (g_show_song_list_num_flag != 0) {
        snprintf(text, size, "%.*s %-14.*s %.8s", 8, s.SongNo, name_column_bytes(s.SongName, kName, 14), s.SongName,
                 s.Singer);
    } else {
        snprintf(text, size, "%-20.*s %.10s", name_column_bytes(s.SongName, kName, 20), s.SongName, s.Singer);
    }
}

namespace {
constexpr int kSlideX = 40, kSlideY = 107, kSlideW = 760, kSlideH = 438;
constexpr int kEffectFrames = 195;

int row_x(int i) { return VGA_SongListP[i][0]; }
int row_y(int i) { return VGA_SongListP[i][1]; }
int rows_of(int page) { return entries_on_page(VGA_SongListCount, page, 9); }

// The three buttons of a row: rectangle, icon and the size entry it is scaled from.
struct Button {
    const short* rect;
    int icon, size_entry;
};

void buttons_of(int i, int collect_icon, Button out[3]) {
    out[0] = {VGA_SongInsertP[i], 0, 0};
    out[1] = {VGA_SongCollectP[i], collect_icon, 1};
    out[2] = {VGA_SongPreviewP[i], 3, 3};
}

// The favourites page shows its delete icon where the others collect.
int shown_collect_icon() { return VEXO_CUR_PROC == Vexo_VGA_Proc_Collection_Slist ? 5 : 1; }

Singer_Slide* slide_of(Target target) {
    return pick(target, g_slide_Page_Current, g_slide_Page_DN, g_slide_Page_UP);
}

// A slide picture is transparent but for the rows and buttons written into it. The first rows
// rows are copied over whole, so only what lies around them is cleared: most of a page's slide
// picture is written once instead of twice.
void clear_slide_around_rows(Singer_Slide* slide, int rows) {
    int top = 0;
    for (int i = 0; i < rows; i++) {
        const int x = row_x(i) - kSlideX, y = row_y(i) - kSlideY;
        if (y < top || x < 0 || x + kRowW > kSlideW || y + kRowH > kSlideH) {  // not rows one under another
            clear_area(&slide->surface, kSlideW, kSlideH);
            return;
        }
        clear_rect(&slide->surface, Rect{0, top, kSlideW, y - top});
        clear_rect(&slide->surface, Rect{0, y, x, kRowH});
        clear_rect(&slide->surface, Rect{x + kRowW, y, kSlideW - x - kRowW, kRowH});
        top = y + kRowH;
    }
    clear_rect(&slide->surface, Rect{0, top, kSlideW, kSlideH - top});
}

// Row i of page into the row set and slide picture of target; rows past the page are cleared.
void write_row(int page, int i, Target target) {
    Song_List* set = pick(target, g_VGA_Page_Current, g_VGA_Page_Dn, g_VGA_Page_Up);
    Singer_Slide* slide = slide_of(target);
    if (i >= rows_of(page)) {
        clear_row(set, i);
        return;
    }
    const SONGDATA& s = g_SongBuffer[search_song_result[page * 9 + i]];
    char text[40];
    song_row_text(s, target == Target::next, text, sizeof text);
    write_row_text(set, i, text, s.Language == '6');
    copy(&set->surface[i], 0, 0, kRowW, kRowH, &slide->surface, row_x(i) - kSlideX, row_y(i) - kSlideY);
    Button b[3];
    buttons_of(i, 1, b);  // the slide pictures always collect
    for (const Button& k : b) {
        const ButtonSource from = button_source(k.icon, k.size_entry);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from.surface, from.x, 0, from.w, from.h, nullptr, 0, 0, 0, 0,
                         &slide->surface, k.rect[0] - kSlideX, k.rect[1] - kSlideY, kButton, kButton,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    }
}

// The rows of page into the row set and slide picture of target, the slide picture cleared
// around them.
void write_page(int page, Target target) {
    clear_slide_around_rows(slide_of(target), rows_of(page));
    for (int i = 0; i < 9; i++) write_row(page, i, target);
}

// A row's buttons drawn over the list-page background, or erased to it.
void show_buttons(int i, bool drawn) {
    Button b[3];
    buttons_of(i, shown_collect_icon(), b);
    for (const Button& k : b) show_button(k.rect, k.icon, k.size_entry, drawn);
}

void blend_row(int i, int src_x, int bg_x, int to_x, int w) {
    blend(&g_VGA_Page_Current->surface[i], src_x, 0, w, kRowH, &g_song_list[3].surface[i], bg_x, 0, &g_surface_tbuf,
          to_x, row_y(i), w, kRowH);
}

// The nine rows, and with buttons the 27 button rectangles, of row width w.
void publish_rows(bool buttons, int w) {
    Rect r[36];
    int n = 0;
    for (int i = 0; i < 9; i++) r[n++] = Rect{row_x(i), row_y(i), w, kRowH};
    for (int i = 0; buttons && i < 9; i++)
        for (const short* b : {VGA_SongInsertP[i], VGA_SongCollectP[i], VGA_SongPreviewP[i]})
            r[n++] = Rect{b[0], b[1], b[2], b[3]};
    publish(r, n);
}

void show_page() {
    for (int i = 0; i < 9; i++) {
        blend_row(i, 0, 0, row_x(i), kRowW);
        show_buttons(i, i < VGA_SongCLimit);
    }
    publish_rows(true, kRowW);
}

void show_empty() {
    g_select_song_bit_nomal = g_select_song_bit_insert = 0;
    VGA_SongCLimit = 0;
    g_show_bar_page_all = g_show_bar_page_each = 0;
    g_VGA_Page_Current = &g_song_list[0];
    g_VGA_Page_Dn = &g_song_list[1];
    g_VGA_Page_Up = &g_song_list[2];
    for (int i = 0; i < 9; i++) clear_row(g_VGA_Page_Current, i);
    for (int i = 0; i < 9; i++) {
        blend_row(i, 0, 0, row_x(i), kRowW);
        show_buttons(i, false);
    }
    publish_rows(true, 496);
    Vexo_show24font_page(432, 86, 0, "");
    g_slide_Page_Current = &g_slide_area[0];
    g_slide_Page_DN = &g_slide_area[1];
    g_slide_Page_UP = &g_slide_area[2];
    for (Singer_Slide& s : g_slide_area) clear_area(&s.surface, kSlideW, kSlideH);
}
}  // namespace

// One frame of the fly-in: row i is at step frame - 6i; it enters from the right 4 pixels a
// frame, runs on up to 44 pixels past its place and comes back.
void song_list_effect_frame(int frame) {
    for (int i = 0; i < 9; i++) {
        if (frame == 1) {
            copy(&g_song_list[3].surface[i], 0, 0, kRowW, kRowH, &g_surface_tbuf, row_x(i), row_y(i));
            show_buttons(i, i < VGA_SongCLimit);
        }
        const int c = frame - 6 * i;
        if (c >= 61 && c <= 123) blend_row(i, 0, (123 - c) * 4, row_x(i) + (123 - c) * 4, (c + 5) * 4);
        if (c >= 124 && c <= 135) blend_row(i, 4 * (c - 124), 0, row_x(i), (128 - (c - 124)) * 4);
        if (c >= 134 && c <= 145) blend_row(i, 4 * (145 - c), 0, row_x(i), (128 - (145 - c)) * 4);
    }
    if (frame == 1 || frame > 32) publish_rows(frame == 1, kRowW);
}

void Show_SongList(int xmode) {
    const VgaFontHold fonts;  // every row, name and the label with one opening of each font
    const ButtonStage buttons{{0, 0}, {1, 1}, {3, 3}, {shown_collect_icon(), 1}};
    if (VGA_SongListCount <= 0) {
        show_empty();
        return;
    }
    g_select_song_bit_nomal = g_select_song_bit_insert = 0;
    const int pages = VGA_SongTPage;
    int previous = 0, next = 0;
    turn_page(xmode, pages, &VGA_Current_Page, &previous, &next);
    VGA_SongCLimit = rows_of(VGA_Current_Page);
    // A turn before any paint has no rows to rotate: it builds all three pages.
    if (g_VGA_Page_Up == nullptr || g_VGA_Page_Dn == nullptr || g_slide_Page_UP == nullptr) xmode = 0;
    if (xmode == 1 || xmode == 2) {
        rotate(xmode, &g_VGA_Page_Current, &g_VGA_Page_Dn, &g_VGA_Page_Up);
        rotate(xmode, &g_slide_Page_Current, &g_slide_Page_DN, &g_slide_Page_UP);
    } else {
        g_VGA_Page_Current = &g_song_list[0];
        g_VGA_Page_Dn = &g_song_list[1];
        g_VGA_Page_Up = &g_song_list[2];
        g_slide_Page_Current = &g_slide_area[0];
        g_slide_Page_DN = &g_slide_area[1];
        g_slide_Page_UP = &g_slide_area[2];
        write_page(VGA_Current_Page, Target::shown);
    }
    if (xmode == 0 && g_first_show_song_list_effect_flag == 1) {
        g_first_show_song_list_effect_flag = 0;
        for (int frame = 1; frame <= kEffectFrames; frame++) song_list_effect_frame(frame);
    } else {
        show_page();
    }
    g_show_bar_page_all = pages;
    g_show_bar_page_each = VGA_Current_Page;
    page_label(VGA_Current_Page, pages);
    if (xmode == 0 || xmode == 1) write_page(previous, Target::previous);
    if (xmode == 0 || xmode == 2) write_page(next, Target::next);
}
