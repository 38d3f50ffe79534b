// A song list or the singer grid following the finger: the shown page shifted by the offset
// with the neighbouring page in the uncovered band. Main thread.
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

// Draws one step of a slide on the back buffer: Singer_Song_slide restores the background over the
// list area, strips cuts the shown page and its neighbours into rectangles that tile the area, and
// strip blends each one. The three page pointers are shared state read at each call; a null one
// just leaves background in its band. The finished area goes out through update_disp.
Singer_Slide* g_slide_Page_Current;
Singer_Slide* g_slide_Page_UP;
Singer_Slide* g_slide_Page_DN;

namespace {
struct Area {
    int x, y, w, h;
};
constexpr Area kAreas[2] = {{70, 110, 744, 408}, {40, 107, 760, 438}};

// One strip of a page blended over the back buffer; a target size differing from the source
// scales the strip (the landing squeeze).
void strip(Singer_Slide* page, int sx, int sy, int sw, int sh, int tx, int ty, int tw = -1, int th = -1) {
    if (page == nullptr || sw <= 0 || sh <= 0) return;
    if (tw < 0) tw = sw;
    if (th < 0) th = sh;
    // The back buffer is both second source and target, so what already lies there shows through
    // the page's transparent pixels.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &page->surface, sx, sy, sw, sh, &g_surface_tbuf, tx, ty, tw, th,
                     &g_surface_tbuf, tx, ty, tw, th, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopyDest);
}

void strips(const Area& a, int dx, int dy, int scale_w, int scale_h) {
    const int X = a.x, Y = a.y, W = a.w, H = a.h;
    Singer_Slide *prev = g_slide_Page_UP, *cur = g_slide_Page_Current, *next = g_slide_Page_DN;
    if (dx > 0 && dy == 0) {
        // With dx 100 in the 744 wide area, columns 644 to 743 of the previous page land at X and
        // the current page starts at X + 100. scale_w widens the band to the left only, so the
        // seam stays at X + dx.
        strip(prev, W - dx, 0, dx, H, X - scale_w, Y, dx + scale_w, H);
        if (dx < W) strip(cur, 0, 0, W - dx, H, X + dx, Y);
    } else if (dx > 0 && dy > 0) {
        strip(prev, W - dx, H - dy, dx, dy, X, Y);
        if (dx < W) strip(prev, 0, H - dy, W - dx, dy, X + dx, Y);
        if (dy < H) strip(prev, W - dx, 0, dx, H - dy, X, Y + dy);
        if (dx < W && dy < H) strip(cur, 0, 0, W - dx, H - dy, X + dx, Y + dy);
    } else if (dx > 0 && dy < 0) {
        if (-dy < H) strip(prev, W - dx, -dy, dx, H + dy, X, Y);
        if (dx < W && -dy < H) strip(cur, 0, -dy, W - dx, H + dy, X + dx, Y);
        strip(next, W - dx, 0, dx, -dy, X, Y + H + dy);
        if (dx < W) strip(next, 0, 0, W - dx, -dy, X + dx, Y + H + dy);
    } else if (dx == 0 && dy < 0) {
        if (-dy < H) strip(cur, 0, -dy, W, H + dy, X, Y);
        strip(next, 0, 0, W, -dy, X, Y + H + dy, W, scale_h - dy);
    } else if (dx == 0 && dy > 0) {
        strip(prev, 0, H - dy, W, dy, X, Y - scale_h, W, dy + scale_h);
        if (dy < H) strip(cur, 0, 0, W, H - dy, X, Y + dy);
    } else if (dx < 0 && dy == 0) {
        strip(next, 0, 0, -dx, H, X + W + dx, Y, scale_w - dx, H);
        if (-dx < W) strip(cur, -dx, 0, W + dx, H, X, Y);
    } else if (dx < 0 && dy < 0) {
        if (-dx < W && -dy < H) strip(cur, -dx, -dy, W + dx, H + dy, X, Y);
        if (-dy < H) strip(next, 0, -dy, -dx, H + dy, X + W + dx, Y);
        if (-dx < W) strip(next, -dx, 0, W + dx, -dy, X, Y + H + dy);
        strip(next, 0, 0, -dx, -dy, X + W + dx, Y + H + dy);
    } else if (dx < 0 && dy > 0) {
        // This diagonal needs both neighbours: the previous page fills the band above with its
        // corner, the next one the rest of the right side.
        if (W + dx > 0) strip(prev, -dx, H - dy, W + dx, dy, X, Y);
        strip(prev, 0, H - dy, -dx, dy, X + W + dx, Y);
        if (W + dx > 0 && H - dy > 0) strip(cur, -dx, 0, W + dx, H - dy, X, Y + dy);
        if (H - dy > 0) strip(next, 0, 0, -dx, H - dy, X + W + dx, Y + dy);
    }
}


}  // namespace

void Singer_Song_slide(int mode, int delta_x, int delta_y, int scale_w, int scale_h) {
    Song_Select_Move_Proc(1);
    const Area& a = kAreas[mode == 0 ? 0 : 1];
    if ((mode == 0 ? VGA_SingerListCount : VGA_SongListCount) == 0) return;
    // An offset of the full size is still valid and shows the neighbour alone; beyond it the
    // source rectangles would reach outside the page.
    if (std::abs(delta_x) > a.w || std::abs(delta_y) > a.h) return;
    // Wipes the previous step, which would otherwise show through the new blend.
    vga_copy(&g_tmp_tbuf.surface[0], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
    strips(a, delta_x, delta_y, scale_w, scale_h);
    update_disp(a.x, a.y, a.w, a.h);  // with the cursor drawn in
}
