// The portraits that flip on the resting chart discs: every three seconds one random disc shows
// its other portrait, unrolling over 50 passes from a side that goes round top, left, bottom,
// right. Main thread only (the frame dispatcher calls it while no effect runs).
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "platform/host/plat_clock.h"
#include "gl/render/gl_window.h"
#include "vexo_vga/3d_ui/browse/chart_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
constexpr int kFrames = 50;
constexpr unsigned kRestMs = 3000;
constexpr int kPicW = 130, kPicH = 131;

TopFlipState g_flip;  // main thread only

// Part of the portrait (sx, sy, sw, sh) and where it lands, for frame t (1..50) of style m.
struct FlipPiece {
    int sx, sy, sw, sh;
    Rect to;
};
FlipPiece flip_piece(int m, int t, const Rect& r) {
    switch (m) {
    case 0: {
        const int b = kPicH - t * kPicH / kFrames;
        return {0, b, kPicW, kPicH - b, {r.x, r.y, r.w, (kPicH - b) * r.h / kPicH}};
    }
    case 1: {
        const int b = kPicW - t * kPicW / kFrames;
        return {b, 0, kPicW - b, kPicH, {r.x, r.y, (kPicW - b) * r.w / kPicW, r.h}};
    }
    case 2: {
        const int b = t * kPicH / kFrames;
        return {0, 0, kPicW, b, {r.x, r.y + r.h - r.h * b / kPicH, r.w, r.h * b / kPicH}};
    }
    default: {
        const int b = t * kPicW / kFrames;
        return {0, 0, b, kPicH, {r.x + r.w - r.w * b / kPicW, r.y, r.w * b / kPicW, r.h}};
    }
    }
}
}  // namespace

TopFlipState& top_flip_state(void) { return g_flip; }

void VGA_3th_TOP_effect(void) {
    TopFlipState& f = g_flip;
    if (++f.i > kFrames - 1) {
        const long long now = (long long)plat_clock_ms();
        if (f.start_time == 0) f.start_time = now;
        if (now - f.start_time < kRestMs) return;
        f.i = 0;
        f.start_time = now;
        f.icon_state[f.j] = f.icon_state[f.j] == 1 ? 0 : 1;
        f.j = rand() % 9;
        f.m = (f.m + 1) % 4;
    }
    f.k = top_index[f.j];
    const Rect& r = top_rect[f.k >= 0 && f.k < 9 ? f.k : 0];
    Surface& p = top_singer[f.icon_state[f.j] == 1 ? f.j + 9 : f.j];
    const FlipPiece piece = flip_piece(f.m, f.i + 1, r);
    if (piece.sw > 0 && piece.sh > 0 && piece.to.w > 0 && piece.to.h > 0)
        vga_blend(&p.surface, piece.sx, piece.sy, piece.sw, piece.sh, &g_surface_tbuf, piece.to.x, piece.to.y,
                  piece.to.w, piece.to.h, false);
    vga_blend(&p.surface, 0, 0, kPicW, kPicH, &g_TopPicture_Surface[f.j].surface, 39, 37, kPicW, kPicH, false);
    update_disp(0, 0, 1280, 720);
}
