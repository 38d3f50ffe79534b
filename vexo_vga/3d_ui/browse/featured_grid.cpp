// The grid layout of the featured-category page: the magnifier under the pointer, the idle
// reset and the drawing of the pictures on their way to their targets. Main thread only.
#include <algorithm>
#include <cmath>

#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/featured_page.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr long long kIdleMs = 2000;

Rect centre_of(const Rect& r) { return Rect{r.x + r.w / 2, r.y + r.h / 2, 0, 0}; }

void targets_at_rest() {
    for (int i = 0; i < tese.total; i++) tese.pos_t[i] = tese.pos_c[i];
}

bool all_at_target() {
    for (int i = 0; i < tese.total; i++)
        if (!rect_equ_cmp(tese.pos_b[i], tese.pos_t[i])) return false;
    return true;
}

// A picture blended over what the back buffer holds at r.
void blend_picture(Surface& picture, const Rect& src, const Rect& r) {
    if (picture.surface == nullptr) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture.surface, 0, 0, src.w, src.h, &g_surface_tbuf, r.x, r.y, r.w,
                     r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

struct Dirty {
    int x = 1280, y = 720, w = 0, h = 0;
    void add(const Rect& r) { update_windows(&x, &y, &w, &h, r.x, r.y, r.w, r.h); }
    // Published within the screen: a magnified picture may reach past its edge, and a rectangle
    // not wholly on the screen would not be published at all.
    void publish() const {
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, 1280), y1 = std::min(y + h, 720);
        if (x1 > x0 && y1 > y0) update_disp(x0, y0, x1 - x0, y1 - y0);
    }
};

// The picture under the pointer grows about its target's centre, by its width alone.
void grow_highlighted(int i) {
    Rect& b = tese.pos_b[i];
    const Rect& t = tese.pos_t[i];
    if (rect_equ_cmp(b, t) || t.w == 0) return;
    move_to_target_(&b.w, t.w, 20);
    b.h = t.h * b.w / t.w;
    b.x = t.x + (t.w - b.w) / 2;
    b.y = t.y + (t.h - b.h) / 2;
}

void draw_grid() {
    Dirty d;
    for (int i = 0; i < tese.total; i++) {
        const Rect& b = tese.pos_b[i];
        vga_copy(&g_tmp_tbuf.surface[0], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        d.add(b);
    }
    for (int i = 0; i < tese.total_bak && i < tese.total; i++) {
        if (i == tese.icon_click) continue;
        if (tese.icon_click == -2)
            rect_set(&tese.pos_b[i], tese.pos_t[i]);
        else if (!rect_equ_cmp(tese.pos_b[i], tese.pos_t[i]))
            move_to_target(&tese.pos_b[i], tese.pos_t[i], 10);
        blend_picture(tese.buf[i], tese.pos_c[i], tese.pos_b[i]);
        d.add(tese.pos_b[i]);
    }
    if (tese.icon_click >= 0 && tese.icon_click < tese.total) {
        const int i = tese.icon_click;
        grow_highlighted(i);
        blend_picture(tese.bufs[i], tese.pos_c[i], tese.pos_b[i]);
        d.add(tese.pos_b[i]);
    }
    if (tese.total_bak < tese.total) tese.total_bak++;
    d.publish();
    // A grown picture may have covered the back button.
    const Rect& back = singer.other_d[3];
    list_page_blend(&singer.other_buf[3].surface, 0, 0, back.w, back.h, back.x, back.y);
    update_disp(back.x, back.y, back.w, back.h);
}
}  // namespace

void tese_magnifier_targets(int px, int py) {
    const int n = tese.total;
    if (n < 2) return;
    const Rect& f = tese.pos_c[0];
    const Rect& l = tese.pos_c[n - 1];
    if (!(f.x - 250 < px && px < f.x + l.x + l.w && f.y - 150 < py && py < f.y + l.y + l.h - 50)) {
        targets_at_rest();
        return;
    }
    int order[20], dist[20];
    for (int i = 0; i < n; i++) {
        const Rect c = centre_of(tese.pos_c[i]);
        const double dx = c.x - px, dy = c.y - py;
        order[i] = i;
        dist[i] = (int)std::sqrt(dx * dx + dy * dy);
    }
    dis_sort(order, dist, n);
    const int d0 = dist[0], d1 = dist[1], dmax = dist[n - 1];
    const int push_step = 19 - std::min(d0, 190) / 10;
    // Every picture centred on the pointer leaves no spread to measure: the floor then.
    const int spread = dmax == 0 ? 20 : std::max((d1 - d0) * 100 / dmax - d0, 20);
    const int scale_step = (1000 - 10 * spread) / (n - 1);
    int scale = 1100, push = 100;
    for (int k = 1; k < n; k++) {
        const int j = order[k];
        const Rect& c = tese.pos_c[j];
        Rect& t = tese.pos_t[j];
        t.w = std::max(c.w * scale / 1000, c.w / 5);
        t.h = std::max(c.h * scale / 1000, c.h / 5);
        const Rect m = centre_of(c);
        int x = (m.x - px) * push / 100 + px - c.w / 2;
        int y = (m.y - py) * push / 100 + py - c.h / 2;
        x = std::max(x, 0);
        y = std::max(y, 70);
        // Kept clear of the common bar by the size the picture will have there: a picture still
        // small from the opening glide would otherwise be aimed over the bar.
        if (x + t.w > 1140) x = 1140 - t.w;
        if (y + t.h > 630) y = 630 - t.h;
        t.x = x;
        t.y = y;
        push += push_step;
        scale = std::max(scale - scale_step, 20);
    }
    const int o0 = order[0];
    const Rect& c = tese.pos_c[o0];
    Rect& t = tese.pos_t[o0];
    t.w = c.w * 18 / 10;
    t.h = c.h * 18 / 10;
    t.x = c.x - (t.w - c.w) / 2;
    t.y = c.y - (t.h - c.h) / 2;
}

void tese_grid_step(long long now) {
    TeseStepState& st = tese_step_state();
    if (g_msflag == 0) {
        if (now - tese.time > kIdleMs) {
            targets_at_rest();
            tese.icon_click = -2;
        }
    } else {
        tese.time = now;
        tese_magnifier_targets(g_cur_mousex, g_cur_mousey);
    }
    if (all_at_target()) return;
    if (now - st.time_now > 10 || g_msflag != 0) {
        st.time_now = now;
        draw_grid();
    }
}
