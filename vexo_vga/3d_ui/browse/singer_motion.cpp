// The singer page's tiles in motion: the fly-in with its zoom and name flip, the zoom-out and
// fly-out, and the finger slide that turns a page. Main thread only; each effect step is
// published and followed by a sleep of the platform clock.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "vexo_vga/3d_ui/browse/page_rotate.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/singer_page.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kTiles = 12;
constexpr int kSteps = 10;
constexpr int kStartMove = 10, kTurn = 30;  // pixels a drag must exceed
constexpr int kGap = 40;                     // between a page and the neighbour entering
constexpr int kStripY = 137, kStripH = 35, kNameY = 143;

int tiles() { return std::clamp(singer.total, 0, kTiles); }
NEXUS_SurfaceHandle* picture(int k) { return &g_SingerPicture_Surface[k]; }

// The tile content span in page-picture coordinates.
struct Span {
    int L, R, W;
};
// With 12 tiles L is 0 and tile 11 ends at 860 + 132 = 992, so W is 992, less than the 1032 width
// of the area.
Span span() {
    const int last = std::max(tiles() - 1, 0);
    const int L = singer.pic_c[0].x, R = singer.pic_c[last].x + singer.pic_c[last].w;
    return Span{L, R, R - L};
}

Rect half_size() { return Rect{0, 0, singer.pic_c[0].w / 2, singer.pic_c[0].h / 2}; }

// Where half-size tile i rests, centred in its cell, on the screen.
Rect centred(int i) {
    const Rect& c = singer.pic_c[i];
    const Rect h = half_size();
    return Rect{singer.area.x + c.x + (c.w - h.w) / 2, singer.area.y + c.y + (c.h - h.h) / 2, h.w, h.h};
}

Rect along(const Rect& from, const Rect& to, int percent) {
    return Rect{from.x + (to.x - from.x) * percent / 100, from.y + (to.y - from.y) * percent / 100, from.w, from.h};
}

// A null source and an empty target are skipped. Without bg the pixels, alpha included, replace
// the target; with bg they are blended by alpha over bg at the target's coordinates, and the
// result goes to dst.
void blit(NEXUS_SurfaceHandle* src, const Rect& s, NEXUS_SurfaceHandle* bg, NEXUS_SurfaceHandle* dst, const Rect& d) {
    if (src == nullptr || *src == nullptr || d.w <= 0 || d.h <= 0) return;
    if (bg == nullptr)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, s.x, s.y, s.w, s.h, nullptr, 0, 0, 0, 0, dst, d.x, d.y, d.w, d.h,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    else
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, s.x, s.y, s.w, s.h, bg, d.x, d.y, d.w, d.h, dst, d.x, d.y, d.w,
                         d.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

Rect cell(int i) { return singer.pic_c[i]; }
// The background under a half-size tile is kept in the corner of that tile's own cell in picture
// 0: 66 x 86 inside 132 x 172, so no two saves overlap. Picture 0 loses its page by this.
Rect save_area(int i) {
    const Rect h = half_size();
    return Rect{singer.pic_c[i].x, singer.pic_c[i].y, h.w, h.h};
}

// Puts back what the back buffer held under each half-size tile (saved in picture 0).
void restore_under(const Rect (&at)[kTiles]) {
    for (int i = 0; i < tiles(); i++) {
        const Rect s = save_area(i);
        vga_copy(picture(0), s.x, s.y, &g_surface_tbuf, at[i].x, at[i].y, s.w, s.h);
    }
}

// One step of a flight: the old places restored, the new ones saved, the tiles drawn.
void fly_step(Rect (&at)[kTiles], const Rect (&from)[kTiles], const Rect (&to)[kTiles], int k, bool blend) {
    // Step 0 has nothing saved yet. Later steps need at to hold the places of the step before, so
    // the caller must keep the array between calls.
    if (k > 0) restore_under(at);
    const int p = singer_fly_percent(k);
    // All saves are finished before the first tile is drawn; otherwise a save could pick up a
    // neighbouring tile and the next restore would leave its trace on the screen.
    for (int i = 0; i < tiles(); i++) {
        at[i] = along(from[i], to[i], p);
        const Rect s = save_area(i);
        vga_copy(&g_surface_tbuf, at[i].x, at[i].y, picture(0), s.x, s.y, s.w, s.h);
    }
    for (int i = 0; i < tiles(); i++)
        blit(picture(1), cell(i), blend ? &g_tmp_tbuf.surface[0] : nullptr, &g_surface_tbuf, at[i]);
    update_disp(0, 0, 1280, 720);
    BKNI_Sleep(5);
}

// Tile i of the current picture at s twentieths of its size, centred on its cell.
Rect zoomed(int i, int s) {
    const Rect& c = singer.pic_c[i];
    // Ten twentieths give 66 x 86, the half size of the flight, and 20 give the full 132 x 172, so
    // zoom and flight join without a jump.
    const int w = c.w * s / 20, h = c.h * s / 20;
    return Rect{singer.area.x + c.x + (c.w - w) / 2, singer.area.y + c.y + (c.h - h) / 2, w, h};
}

void publish_area() {
    const Rect& a = singer.area;
    update_disp(a.x, a.y, a.w, a.h);
}
void background_over_area() {
    const Rect& a = singer.area;
    vga_copy(&g_tmp_tbuf.surface[0], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
}

// The trimmed name of list position p, its length in bytes (0 for none).
int trimmed_name(int p, char (&out)[11]) {
    memset(out, 0, sizeof out);
    if (g_SingerData == nullptr || p < 0 || p >= VGA_SingerListCount) return 0;
    memcpy(out, g_SingerData[search_singer_result[p]].sname, 10);
    int n = 10;
    while (n > 0 && out[n - 1] == ' ') out[--n] = '\0';
    return (int)strnlen(out, 10);
}

// One frame of the name flip: names a pixels high.
void flip_names(int a, int limit) {
    const int page = VGA_SingerCurrent_Page;
    NEXUS_SurfaceMemory m;
    if (g_songname_surface.surface == nullptr || NEXUS_Surface_GetMemory(g_songname_surface.surface, &m) != 0 ||
        m.buffer == nullptr)
        return;
    for (int i = 0; i < limit && i < tiles(); i++) {
        char name[11];
        const int bytes = trimmed_name(tiles() * page + i, name);
        if (bytes == 0) continue;
        const Rect& c = singer.pic_c[i];
        // The plain strip of the frame goes back first, or the taller name of an earlier step
        // would show behind a lower one.
        vga_copy(&g_SingerBase_Surface, 0, kStripY, picture(1), c.x, c.y + kStripY, c.w, kStripH);
        vga_fill(g_songname_surface.surface, 0, 0, 640, 32, 0, NEXUS_FillOp_eCopy);
        show_str24v_string(0xFFFFFFFFu, 0xFF000000u, name, static_cast<uint32_t*>(m.buffer), nullptr, (int)(m.pitch / 4));
        NEXUS_Surface_Flush(g_songname_surface.surface);
        // A byte is 12 pixels wide and the width shrinks with the height: 5 bytes make 60 pixels,
        // which at a = 12 become 30, centred in the cell.
        const int w = 12 * bytes, sw = a * w / 24;
        blit(&g_songname_surface.surface, Rect{0, 0, w, 24}, picture(1), picture(1),
             Rect{c.x + (c.w - sw) / 2, c.y + kNameY + (24 - a) / 2, sw, a});
    }
    const Rect& ar = singer.area;
    blit(picture(1), Rect{0, 0, ar.w, ar.h}, &g_tmp_tbuf.surface[0], &g_surface_tbuf, ar);
    publish_area();
}

bool surfaces_ready() {
    for (NEXUS_SurfaceHandle h : g_SingerPicture_Surface)
        if (h == nullptr) return false;
    return g_SingerBase_Surface != nullptr;
}

Rect flight[kTiles];  // where the flying tiles were drawn last (main thread)

// ---- the slide ----
struct Slide {
    // press is 1 from a press inside the tiles until the release. moved and slide stay set once
    // their distance was passed, so a drag of 40 pixels drawn back to 5 still turns the page.
    // last_x is the last position inside the area.
    int press = 0;
    bool moved = false, slide = false;
    int last_x = -1;
};
Slide drag;  // main thread

bool in_slide_area(int x, int y, bool bottom) {
    const Rect& a = singer.area;
    const Span s = span();
    return x >= a.x + s.L && x < a.x + s.L + s.W && y >= a.y && (bottom ? y <= a.y + a.h : y < a.y + a.h);
}

// The page turns one way (dir -1: to the previous page, dragged right; +1: to the next): the
// tiles run out, the page beyond the new neighbour is composed into the free picture meanwhile.
void turn(int dir) {
    const int pages = VGA_SingerTPage, current = VGA_SingerCurrent_Page;
    const Span s = span();
    // The neighbour becomes the current page, so the picture to prepare is the one two pages away,
    // wrapping round: from page 0 of 5 backwards that is 3. At least two pages are needed;
    // new_singer_slide_proc sets slide only then.
    const int p2 = dir < 0 ? (current + pages - 2) % pages : (current + 2) % pages;
    const int n = get_singer_limit(p2);
    // The picture on the side away from the neighbour is out of view during the turn and can be
    // overwritten.
    const int free_pic = dir < 0 ? 2 : 0;
    singer_list_get_new(p2, n, *picture(free_pic));
    bool posted = false;
    // Called from three places but posts once, so a short run that ends before step 3 still gets
    // its request.
    auto post = [&] {
        if (posted) return;
        posted = true;
        singer_pic_request(PIC_SINGER_PICTURES_REQUEST, dir < 0 ? 2 : 1, p2, n);
    };
    const int start = drag.last_x - g_save_mousex;
    for (int k = 1; k <= 19; k++) {
        // Continues from where the finger left off, 86 pixels a step: released at 60 to the right,
        // the offsets are 146, 232 and so on, until one exceeds the span.
        const int offset = start - dir * 86 * k;
        if (dir < 0 ? offset > s.W : offset < -s.W) {
            post();
            break;
        }
        display_turn_singer_page(offset);
        if (k == 3) post();
    }
    display_turn_singer_page(dir < 0 ? s.W + kGap : -kGap - s.W);
    post();
    singer_pic_wait_done();
    // The frame first, so that tiles past the last singer show an empty frame.
    for (int i = 0; i < tiles(); i++) {
        const Rect& c = singer.pic_c[i];
        // Only the 137 rows above the name strip are copied, which keeps the names drawn before
        // the run.
        vga_copy(&g_SingerBase_Surface, 0, 0, picture(free_pic), c.x, c.y, c.w, kStripY);
        if (i < n) blit(&g_Singer_Surface[i], Rect{6, 5, 122, 132}, picture(free_pic), picture(free_pic),
                        Rect{c.x + 6, c.y + 5, 122, 132});
    }
    NEXUS_SurfaceHandle* pic = g_SingerPicture_Surface;
    // Rotating the handles gives the pages their new roles without copying pixels: for dir -1
    // picture 0 becomes the current one and the freshly filled picture 2 the previous.
    page_rotate(dir < 0 ? 1 : 2, pic[1], pic[0], pic[2]);
    VGA_SingerCurrent_Page = (current + pages + dir) % pages;
    VGA_SingerCLimit = get_singer_limit(VGA_SingerCurrent_Page);
    g_show_bar_page_each = VGA_SingerCurrent_Page;
    show_page_bar(0);
}
}  // namespace

Rect singer_edge_point(int i) {
    const Rect& a = singer.area;
    const Rect* c = singer.pic_c;
    const Rect h = half_size();
    const int right = 1280 - h.w, bottom = 720 - h.h;
    switch (i) {
    case 0: return Rect{0, a.y + c[0].y, h.w, h.h};
    case 1: return Rect{0, 0, h.w, h.h};
    case 2: return Rect{a.x + c[2].x + (c[2].w + 1) / 2, 0, h.w, h.h};
    case 3: return Rect{a.x + c[3].x, 0, h.w, h.h};
    case 4: return Rect{right, 0, h.w, h.h};
    case 5: return Rect{right, a.y + c[5].y, h.w, h.h};
    case 6: return Rect{0, a.y + c[6].y, h.w, h.h};
    case 7: return Rect{0, bottom, h.w, h.h};
    case 8: return Rect{a.x + c[8].x, bottom, h.w, h.h};
    case 9: return Rect{a.x + c[9].x, bottom, h.w, h.h};
    case 10: return Rect{right, bottom, h.w, h.h};
    case 11: return Rect{right, a.y + c[11].y, h.w, h.h};
    default: return Rect{};
    }
}

int singer_fly_percent(int k) {
    // Each step goes two per cent less far than the one before.
    int p = 0;
    // The ten terms 19, 17 down to 1 add up to exactly 100, so the last step lands on the target;
    // a k above 9 stays there and a negative k gives 0.
    for (int j = 0; j <= k && j < kSteps; j++) p += 19 - 2 * j;
    return std::min(p, 100);
}

void singer_fly_in_step(int k) {
    Rect from[kTiles], to[kTiles];
    for (int i = 0; i < tiles(); i++) {
        from[i] = singer_edge_point(i);
        to[i] = centred(i);
    }
    fly_step(flight, from, to, k, true);
}

void display_entry_singer_action(void) {
    if (!surfaces_ready()) return;
    get_singer_page(VGA_SingerCurrent_Page, *picture(1));
    for (int k = 0; k < kSteps; k++) singer_fly_in_step(k);
    // Starts at 11 because the flight ended at size 10. Each frame covers the smaller one before
    // it, so the background need not be put back.
    for (int s = 11; s <= 20; s++) {
        for (int i = 0; i < tiles(); i++) blit(picture(1), cell(i), &g_tmp_tbuf.surface[0], &g_surface_tbuf, zoomed(i, s));
        publish_area();
        BKNI_Sleep(10);
    }
    const int limit = get_singer_limit(VGA_SingerCurrent_Page);
    // The name height runs from 24 down to 4 and from 4 back up to 24 in steps of 4; 0 is skipped,
    // as a name of no height has nothing to draw.
    for (int v = -24; v <= 24; v += 4)
        if (v != 0) flip_names(std::abs(v), limit);
}

void display_exit_singer_action(void) {
    if (!surfaces_ready()) return;  // the page was never shown
    for (int s = 19; s >= 10; s--) {
        // Shrinking tiles uncover pixels, so unlike in the entry the background is redrawn on each
        // step.
        background_over_area();
        for (int i = 0; i < tiles(); i++) blit(picture(1), cell(i), nullptr, &g_surface_tbuf, zoomed(i, s));
        publish_area();
        BKNI_Sleep(10);
    }
    // Takes the last shrunken tiles away, so that the saves of flight step 0 hold the bare page
    // and not tiles.
    background_over_area();
    publish_area();
    Rect from[kTiles], to[kTiles], at[kTiles] = {};
    for (int i = 0; i < tiles(); i++) {
        from[i] = centred(i);
        to[i] = singer_edge_point(i);
    }
    for (int k = 0; k < kSteps; k++) fly_step(at, from, to, k, false);
    // Step 9 leaves its tiles at the edges, and no further step follows to remove them.
    restore_under(at);
    update_disp(0, 0, 1280, 720);
}

void display_turn_singer_page(int offset) {
    const Rect& a = singer.area;
    const Span s = span();
    background_over_area();
    const int d = std::min(std::abs(offset), s.W + kGap);
    NEXUS_SurfaceHandle* page = &g_tmp_tbuf.surface[0];
    // For offset -100 and span 992 the current page shows its columns from 100 on, 892 wide at the
    // left, and the next page's first 60 columns end at the right edge; a positive offset mirrors
    // this with the previous page.
    if (s.W - d > 0) {
        if (offset <= 0)
            blit(picture(1), Rect{s.L + d, 0, s.W - d, a.h}, page, &g_surface_tbuf, Rect{a.x + s.L, a.y, s.W - d, a.h});
        else
            blit(picture(1), Rect{s.L, 0, s.W - d, a.h}, page, &g_surface_tbuf, Rect{a.x + s.L + d, a.y, s.W - d, a.h});
    }
    if (d > kGap) {
        const int e = d - kGap;
        if (offset <= 0)
            blit(picture(2), Rect{s.L, 0, e, a.h}, page, &g_surface_tbuf, Rect{a.x + s.R - e, a.y, e, a.h});
        else
            blit(picture(0), Rect{s.R - e, 0, e, a.h}, page, &g_surface_tbuf, Rect{a.x + s.L, a.y, e, a.h});
    }
    publish_area();
}

int new_singer_slide_proc(void) {
    if (g_msflag == 0) return 0;
    const int event = g_msflag & 0x0F;
    const int x = g_cur_mousex, y = g_cur_mousey;
    if (event == EV_DOWN && drag.press == 0) {
        if (in_slide_area(x, y, true)) {
            g_save_mousex = x;
            g_save_mousey = y;
            drag = Slide{1, false, false, x};
        }
        // The press itself is reported as unused, so the controls also get to see it.
        return 0;
    }
    if (event == EV_DOWN) {
        if (VGA_SingerTPage < 2 || !surfaces_ready()) return 1;
        int used = drag.moved ? 1 : 0;
        if (!in_slide_area(x, y, false)) return used;
        drag.last_x = x;
        const int dx = x - g_save_mousex;
        if (!drag.moved && std::abs(dx) > kStartMove) drag.moved = true;
        if (drag.moved) {
            display_turn_singer_page(dx);
            if (std::abs(dx) > kTurn) drag.slide = true;
            used = 1;
        }
        return used;
    }
    if (event != EV_UP || drag.press == 0) return 0;
    // A drag that never went beyond 30 pixels springs back to offset 0 instead of turning the
    // page.
    if (!drag.slide) {
        if (drag.moved) display_turn_singer_page(0);
    } else if (g_save_mousex < drag.last_x) {
        turn(-1);
    } else if (drag.last_x < g_save_mousex) {
        turn(1);
    }
    const int used = drag.moved ? 1 : 0;
    // Dropping the kept tile press stops a drag from ending as the choice of a singer.
    if (drag.moved) singer.pic_click = -1;
    g_save_mousex = g_save_mousey = -1;
    drag = Slide{};
    return used;
}

void singer_page_reset_states(void) {
    drag = Slide{};
    singer_controls_reset();
}
