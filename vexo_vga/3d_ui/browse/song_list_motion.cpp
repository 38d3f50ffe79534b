// The list pages' entry and exit animations: plain blits of the main thread from the page image
// over the page background (surface 0 of g_tmp_tbuf), each step published and followed by a
// 10 ms sleep of the platform clock. Main thread only.
#include <algorithm>

#include "core/boot/platform_init.h"
#include "platform/host/bkni.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kRows = 3;
constexpr int kFallSteps = 6;   // steps of a row's drop
constexpr int kRowSteps = 24;   // drop and swing
constexpr int kSwingMid = 15;   // the swing turns upwards here
constexpr int kSwingMargin = 10;

void blend_over_page(NEXUS_SurfaceHandle* src, int sx, int sy, int w, int h, int x, int y) {
    list_page_blend(src, sx, sy, w, h, x, y);
}
void blend_onto_back(NEXUS_SurfaceHandle* src, int sx, int sy, int w, int h, int x, int y) {
    list_page_blend(src, sx, sy, w, h, x, y, true);
}
void restore_page(const Rect& r) {
    if (r.w > 0 && r.h > 0) vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}
// Publishes the smallest rectangle holding a and b (either may be empty).
void publish_both(const Rect& a, const Rect& b) {
    if (b.w <= 0 || b.h <= 0) return update_disp(a.x, a.y, a.w, a.h);
    if (a.w <= 0 || a.h <= 0) return update_disp(b.x, b.y, b.w, b.h);
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    const int r = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    update_disp(x, y, r - x, bottom - y);
}

// Where tile i stands in a work slide (cells in grid layout).
Rect slide_cell(int i) {
    const int w = song.sl_c[0].w, h = song.sl_c[0].h;
    return Rect{w * (i % 3), h * (i / 3), w, h};
}
// Where tile i stands in a page image.
Rect page_cell(int i) {
    const Rect& t = song.sl_c[i];
    return Rect{t.x - song.area.x, t.y - song.area.y, t.w, t.h};
}

struct EntryRow {
    int s, v, a;        // step, speed and travel of the drop
    int offset;         // of the texts while they swing
    Rect band;          // what the falling row covered last frame
};

// One frame of a falling row: its bottom edge at a / 35 of its final place.
void fall(int r, EntryRow& row) {
    const Rect& first = song.sl_c[3 * r];
    const int Y = first.y, H = first.h;
    NEXUS_SurfaceHandle* image = &g_Song_Page_Current->surface;
    NEXUS_SurfaceHandle* save = &singer.buf[1].surface;
    const Rect before = row.s > 0 ? row.band : Rect{};
    if (row.s > 0)
        vga_copy(save, 0, r * H, &g_surface_tbuf, before.x, before.y, before.w, before.h);
    const int p = row.a * (Y + H) / 35;
    const int image_y = Y - song.area.y;
    Rect band;
    int from_y;
    if (p < H) {
        band = Rect{song.area.x, 0, song.area.w, p};
        from_y = image_y + H - p;
    } else {
        band = Rect{song.area.x, p - H, song.area.w, H};
        from_y = image_y;
    }
    if (band.h > 0) {
        vga_copy(&g_surface_tbuf, band.x, band.y, save, 0, r * H, band.w, band.h);
        blend_over_page(image, 0, from_y, band.w, band.h, band.x, band.y);
    }
    publish_both(before, band);
    row.band = band;
    row.a += row.v;
    row.v -= 2;
}

// The tile's name and singer in the page image covered with its empty base picture, so that the
// swinging texts are the only ones shown.
void wipe_texts(int i, int language, NEXUS_SurfaceHandle const* bases) {
    NEXUS_SurfaceHandle* base = const_cast<NEXUS_SurfaceHandle*>(&bases[get_song_bg_index(language)]);
    if (*base == nullptr) return;
    const Rect cell = page_cell(i);
    for (const Rect& t : {song.song_s, song.singer_s})
        vga_copy(base, t.x, t.y, &g_Song_Page_Current->surface, cell.x + t.x, cell.y + t.y, t.w, t.h);
}

// One frame of a landed row whose texts swing.
void swing(int r, EntryRow& row, EntryRow* above, NEXUS_SurfaceHandle const* bases) {
    const Rect& first = song.sl_c[3 * r];
    if (row.s == kFallSteps) {
        row.offset = 0;
        for (int i = 3 * r; i < 3 * r + 3 && i < VGA_SongCLimit; i++) {
            const SONGDATA& rec = g_SongBuffer[search_song_result[VGA_Current_Page * 9 + i]];
            wipe_texts(i, rec.Language, bases);
        }
        if (above != nullptr) above->s = 0;
    }
    row.offset += row.s < kSwingMid ? 10 - row.s : row.s - 19;
    const Rect band{song.area.x, first.y - kSwingMargin, song.area.w, first.h + 2 * kSwingMargin};
    restore_page(band);
    for (int i = 3 * r; i < 3 * r + 3; i++) {
        const Rect cell = page_cell(i);
        const Rect& t = song.sl_c[i];
        blend_onto_back(&g_Song_Page_Current->surface, cell.x, cell.y, cell.w, cell.h, t.x, t.y);
        const Rect slide = slide_cell(i);
        for (const Rect& text : {song.song_s, song.singer_s})
            blend_onto_back(&g_Slide_Up->surface, slide.x + text.x, slide.y + text.y, text.w, text.h, t.x + text.x,
                            t.y + text.y + row.offset);
    }
    update_disp(band.x, band.y, band.w, band.h);
}

struct Column {
    Rect place;   // on the screen
    int image_x;  // in the page image
};
Column column(int c) {
    const Rect& top = song.sl_c[c];
    const Rect& bottom = song.sl_c[c + 6];
    return Column{Rect{top.x, top.y, top.w, bottom.y + bottom.h - top.y}, top.x - song.area.x};
}
// One exit step: the column's old place restored, the column drawn at x (its rightmost w pixels
// when w is below its width), published and a 10 ms pause.
Rect exit_step(const Column& col, const Rect& before, int x, int w) {
    restore_page(before);
    const Rect now{x, col.place.y, w, col.place.h};
    if (w > 0)
        blend_over_page(&g_Song_Page_Current->surface, col.image_x + col.place.w - w, 0, w, col.place.h, x,
                        col.place.y);
    return now;
}
}  // namespace

void list_page_blend(NEXUS_SurfaceHandle* src, int sx, int sy, int w, int h, int x, int y, bool in_place) {
    if (src == nullptr || *src == nullptr) return;
    NEXUS_SurfaceHandle* under = in_place ? &g_surface_tbuf : &g_tmp_tbuf.surface[0];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, sx, sy, w, h, under, x, y, w, h, &g_surface_tbuf, x, y, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void display_entry_song_action(NEXUS_SurfaceHandle const* text_bases) {
    const bool pictures = text_bases == nullptr;
    if (pictures) text_bases = song.base_surface[0];
    const int cell_w = song.sl_c[0].w, cell_h = song.sl_c[0].h;
    vga_3th_surface_fill(&Slide_buf[0].surface, Rect{0, 0, 3 * cell_w, 3 * cell_h}, 0);
    g_Song_Page_Current = &singer.buf[0];
    g_Slide_Up = &Slide_buf[0];
    VGA_SongCLimit = song_page_tiles(VGA_Current_Page);
    if (pictures) song_pic_request(1, VGA_Current_Page, VGA_SongCLimit, true);
    int language[9];
    song_page_cells(VGA_Current_Page, g_Slide_Up, language);
    if (pictures) song_pic_wait_done();  // the drop goes on without pictures after a second
    song_page_compose(VGA_Current_Page, g_Slide_Up, g_Song_Page_Current, language);

    EntryRow rows[kRows] = {{-1, 10, 5, 0, {}}, {-1, 10, 5, 0, {}}, {0, 10, 5, 0, {}}};
    while (rows[0].s < kRowSteps) {
        for (int r = kRows - 1; r >= 0; r--) {
            EntryRow& row = rows[r];
            if (row.s < 0 || row.s >= kRowSteps) continue;
            if (row.s < kFallSteps)
                fall(r, row);
            else
                swing(r, row, r > 0 ? &rows[r - 1] : nullptr, text_bases);
            row.s++;
        }
        BKNI_Sleep(10);
    }
}

void display_exit_song_action(void) {
    if (g_Song_Page_Current == nullptr) return;  // no page was ever shown
    // The right column steps right.
    const Column right = column(2);
    Rect at = right.place;
    for (int shift : {15, 10, 5, 0}) {
        const Rect now = exit_step(right, at, at.x + shift, right.place.w);
        publish_both(at, now);
        at = now;
        BKNI_Sleep(10);
    }
    // Columns 2 and 1 slide under their left neighbour onto its place.
    for (int c = 2; c >= 1; c--) {
        const Column moving = column(c), left = column(c - 1);
        const int x0 = c == 2 ? at.x : moving.place.x;
        if (c == 1) at = moving.place;
        const int target = left.place.x;
        for (int k = 1; k <= 10; k++) {
            const Rect now = exit_step(moving, at, x0 - (x0 - target) * k / 10, moving.place.w);
            blend_over_page(&g_Song_Page_Current->surface, left.image_x, 0, left.place.w, left.place.h,
                            left.place.x, left.place.y);
            publish_both(at, now);
            at = now;
            BKNI_Sleep(10);
        }
        BKNI_Sleep(20);
    }
    // Column 0 leaves to the left.
    const Column first = column(0);
    at = first.place;
    const int reach = first.place.x + first.place.w;
    for (int n = 5; n >= 0; n--) {
        const int g = n * reach / 6;
        Rect now;
        if (n == 0)
            now = exit_step(first, at, 0, 0);
        else if (g > first.place.w)
            now = exit_step(first, at, g - first.place.w, first.place.w);
        else
            now = exit_step(first, at, 0, g);
        publish_both(at, now);
        at = now;
        BKNI_Sleep(10);
    }
}
