// The bubble layout of the featured-category page: bubbles grow, bob, fade out at 150 to 200
// pixels and come back small elsewhere. Each step is drawn into a surface with a 200-pixel
// margin round the screen (screen point (x, y) is surface point (x + 200, y + 200)) and blended
// over the back buffer straight into the screen surface, so the back buffer keeps the page
// without bubbles. Main thread only.
#include <algorithm>
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/3d_ui/browse/featured_page.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int kMargin = 200;
constexpr int kBubblesW = 1680, kBubblesH = 1120;
constexpr int kTopLimit = 53;

// The top edge of the common bar: the bubbles stay above it.
int bar_top() { return comm.pos_s[0].y; }

NEXUS_SurfaceHandle make_logged(int w, int h, const char* failure) {
    NEXUS_SurfaceHandle s = w > 0 && h > 0 ? vexo_surface_create(w, h) : nullptr;
    DPRINTF(4, "CREATE ====================================");
    if (s == nullptr) {
        DPRINTF(2, "%s", failure);
        return nullptr;
    }
    vga_3th_surface_fill(&s, Rect{0, 0, w, h}, 0);
    return s;
}

// Growth every 20 steps below 120 pixels, every 10 from there.
void grow(int i, TeseStepState& st) {
    Rect& r = tese.pos_c[i];
    if ((r.w < 120 && st.count[i] >= 20) || (r.w >= 120 && st.count[i] >= 10)) {
        r.w += tese.idx[i];
        r.h += tese.idx[i];
        st.count[i] = 0;
    }
    st.count[i]++;
}

// Up and down in turns that lengthen by ten steps every cycle; the speed follows the size.
void bob(int i, TeseStepState& st) {
    int& speed = tese.pos_t[i].y;
    if (st.num[i] == 0) {
        const int w = tese.pos_c[i].w;
        const int magnitude = w <= 50 ? 1 : w <= 90 ? 2 : w <= 120 ? 3 : std::abs(speed);
        speed = speed < 1 ? -magnitude : magnitude;
        if (speed > 0) st.limit[i]++;
        st.num[i] = st.limit[i] * 10 + 30;
        speed = -speed;
    } else {
        st.num[i]--;
    }
    tese.pos_c[i].y += speed;
}

void draw_bubble(int i) {
    const Rect& r = tese.pos_c[i];
    Surface& picture = tese.buf[i];
    const Rect& size = tese.pos_b[i];
    if (picture.surface == nullptr || g_CHARACTERISTIC_surface == nullptr) return;
    const int x = r.x + kMargin, y = r.y + kMargin;
    if (r.w < 150) {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture.surface, 0, 0, size.w, size.h, &g_CHARACTERISTIC_surface, x,
                         y, r.w, r.h, &g_CHARACTERISTIC_surface, x, y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
        return;
    }
    if (g_CHARACTERISTIC_surface2 == nullptr) return;
    const int fade = tese_bubble_fade(r.w);
    Vexo_Graphics2Dx_constant(__FILE_NAME__, __LINE__, &picture.surface, 0, 0, size.w, size.h, nullptr, 0, 0, 0, 0,
                              &g_CHARACTERISTIC_surface2, 0, 0, size.w, size.h, NEXUS_BlitColorOp_eCopySource,
                              NEXUS_BlitAlphaOp_eSubtractConstant, (uint32_t)fade << 24);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface2, 0, 0, size.w, size.h,
                     &g_CHARACTERISTIC_surface, x, y, r.w, r.h, &g_CHARACTERISTIC_surface, x, y, r.w, r.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    NEXUS_Surface_Flush(g_CHARACTERISTIC_surface2);
}

// A grown-out bubble comes back at 10 to 50 pixels somewhere above the common bar.
void respawn(int i, TeseStepState& st) {
    Rect& r = tese.pos_c[i];
    r.x = tese_random() % 1280 / 100 * 100;
    const int span = bar_top() - 5;
    // Without the bar's pack there is no span to place the bubble in: it starts at the top.
    r.y = span < 1 ? kTopLimit : std::max(tese_random() % span / 100 * 100, kTopLimit);
    tese.pos_t[i].y = tese_random() % 3 + 1;
    r.w = r.h = (tese_random() % 5 + 1) * 10;
    tese.idx[i] = tese_random() % 3 + 1;
    st.num[i] = st.limit[i] = 0;
}

// Nothing a guest taps lies under a bubble: the page's title, its back button and its layout
// button stand above them. Their places are left clear in the bubble surface, so the page below
// shows there.
void keep_controls_clear() {
    const Rect title = {20, 72, 120, 32};  // the page's title row beside the back button's top
    for (const Rect& r : {title, singer.other_d[3], mode_select.pos_d[1]})
        if (r.w > 0 && r.h > 0)
            vga_3th_surface_fill(&g_CHARACTERISTIC_surface, Rect{r.x + kMargin, r.y + kMargin, r.w, r.h}, 0);
}

void draw_pointer() {
    if (g_CHARACTERISTIC_surface == nullptr) return;
    NEXUS_SurfaceHandle* cursor = g_chang_mouse_flag == 1 ? &g_mouse_surface1 : &g_mouse_surface;
    if (*cursor == nullptr) return;
    const int x = g_cur_mousex + kMargin, y = g_cur_mousey + kMargin;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, cursor, 0, 0, 32, 32, &g_CHARACTERISTIC_surface, x, y, 32, 32,
                     &g_CHARACTERISTIC_surface, x, y, 32, 32, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}
}  // namespace

void tese_make_bubble_surfaces(void) {
    if (g_CHARACTERISTIC_surface == nullptr)
        g_CHARACTERISTIC_surface = make_logged(kBubblesW, kBubblesH, "g_CHARACTERISTIC_surface = NULL !!!");
    if (g_CHARACTERISTIC_surface2 == nullptr)
        g_CHARACTERISTIC_surface2 =
            make_logged(tese.pos_b[0].w, tese.pos_b[0].h, "g_CHARACTERISTIC_surface2 = NULL !!!");
}

void tese_scatter_bubbles(void) {
    for (int i = 0; i < tese.total && i < 20; i++) {
        Rect& r = tese.pos_c[i];
        r.x = tese_random() % 1280 / 100 * 100;
        r.y = tese_random() % 720 / 100 * 100;
        tese.pos_t[i].y = tese_random() % 3 + 1;
        r.w = r.h = tese_random() % 15 * 10 + 50;
        tese.idx[i] = tese_random() % 3 + 1;
    }
}

int tese_bubble_fade(int w) {
    if (w < 150) return 0;
    return w > 200 ? 255 : 5 * w - 745;
}

bool tese_bubble_visible(const Rect& r, int top) {
    return r.x >= -200 && r.x <= 1280 && r.y >= kTopLimit && r.y + r.w <= top - 5;
}

void tese_bubble_step(void) {
    TeseStepState& st = tese_step_state();
    if (g_CHARACTERISTIC_surface != nullptr)
        vga_3th_surface_fill(&g_CHARACTERISTIC_surface, Rect{0, 0, kBubblesW, kBubblesH}, 0);
    if (g_CHARACTERISTIC_surface2 != nullptr)
        vga_3th_surface_fill(&g_CHARACTERISTIC_surface2, Rect{0, 0, tese.pos_b[0].w, tese.pos_b[0].h}, 0);
    g_chang_mouse_flag = 0;
    const int top = bar_top();
    for (int i = std::min(tese.total, 20) - 1; i >= 0; i--) {
        grow(i, st);
        bob(i, st);
        if (tese_bubble_visible(tese.pos_c[i], top)) draw_bubble(i);
        if (tese.pos_c[i].w >= 200) respawn(i, st);
        if (g_chang_mouse_flag == 0 && pointer_in(tese.pos_c[i])) g_chang_mouse_flag = 1;
    }
    if (g_CHARACTERISTIC_surface == nullptr) return;
    keep_controls_clear();
    draw_pointer();
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface, kMargin, kMargin, 1280, 720, &g_surface_tbuf,
                     0, 0, 1280, 720, &g_surface_VGA, 0, 0, 1280, 720, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}
