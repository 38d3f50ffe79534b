// The bubble layout of the featured-category page on the generated skin: one bubble step (both
// bubble surfaces cleared, twenty scaled blends, half of them fading, the pointer and one
// full-screen blend to the screen surface) against the same fills and blits made directly
// (goal: within 1.5x).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "bench_skin_3d.h"
#include "bench_in_turn.h"
#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/browse/featured_page.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
// Larger than the 1280 x 720 screen by a 200-pixel margin on each side (1280 + 400, 720 + 400), so
// a bubble can hang over a screen edge and still be drawn whole.
constexpr Rect kBubbleArea{0, 0, 1680, 1120};

struct Bubbles {
    // As a member, the root is built before the constructor body and destroyed after the
    // destructor body, so it outlasts the whole teardown.
    TestRoot root;
    Bubbles() {
        bench_skin_3d(root);
        Vexo_Create_Mouse_Surface(0);
        g_SetupData.Language = '0';
        TeseTypeFlag = 1;
        vga_3th_read_tese_icon(0);
        comm.pos_s[0].y = 654;
        tese_make_bubble_surfaces();
        g_cur_mousex = 640;
        g_cur_mousey = 300;
    }
    ~Bubbles() {
        vga_3th_read_tese_icon(1);
        NEXUS_Surface_Destroy(g_CHARACTERISTIC_surface);
        NEXUS_Surface_Destroy(g_CHARACTERISTIC_surface2);
        g_CHARACTERISTIC_surface = g_CHARACTERISTIC_surface2 = nullptr;
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
    }
};

// Twenty bubbles standing on the screen, ten of them fading.
Rect bubble_at(int i) {
    // The sizes keep clear of the 150 limit in steps_directly: 100 to 136 for the first ten, 155
    // to 191 for the rest.
    const int w = i < 10 ? 100 + 4 * i : 155 + 4 * (i - 10);
    return Rect{60 * i, 60 + 20 * (i % 10), w, w};
}
void place_bubbles() {
    // A reference, so the writes below land in the state tese_step_state() hands out, not in a
    // copy.
    TeseStepState& st = tese_step_state();
    for (int i = 0; i < 20; i++) {
        tese.pos_c[i] = bubble_at(i);
        tese.pos_t[i].y = 0;
        tese.idx[i] = 0;
        st.count[i] = 0;
        st.num[i] = 5;
    }
}

void bubble_step() { tese_bubble_step(); }

// The output surface is also the blend's background, so each picture mixes with those drawn before
// it.
void blend(NEXUS_SurfaceHandle* src, int w, int h, NEXUS_SurfaceHandle* out, const Rect& r) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, 0, 0, w, h, out, r.x, r.y, r.w, r.h, out, r.x, r.y, r.w, r.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
// The same clears, blends, fades and frame made directly.
void steps_directly() {
    const int pw = tese.pos_b[0].w, ph = tese.pos_b[0].h;
    vga_3th_surface_fill(&g_CHARACTERISTIC_surface, kBubbleArea, 0);
    vga_3th_surface_fill(&g_CHARACTERISTIC_surface2, Rect{0, 0, pw, ph}, 0);
    // Neighbours stand 60 pixels apart but are at least 100 wide, so they overlap; counting down
    // leaves the lower index on top.
    for (int i = 19; i >= 0; i--) {
        const Rect b = bubble_at(i);
        // Screen to layer coordinates: bubble 19 spans x 1140 to 1331 on screen, past the edge,
        // and 1340 to 1531 here.
        const Rect r{b.x + 200, b.y + 200, b.w, b.h};
        if (b.w < 150) {
            blend(&tese.buf[i].surface, pw, ph, &g_CHARACTERISTIC_surface, r);
            continue;
        }
        // The fade is taken off alpha at full picture size first, then the result is scaled in a
        // second blend. The constant sits in the top byte: width 155 gives 30, width 191 gives
        // 210. Below 149 it would turn negative.
        Vexo_Graphics2Dx_constant(__FILE_NAME__, __LINE__, &tese.buf[i].surface, 0, 0, pw, ph, nullptr, 0, 0, 0, 0,
                                  &g_CHARACTERISTIC_surface2, 0, 0, pw, ph, NEXUS_BlitColorOp_eCopySource,
                                  NEXUS_BlitAlphaOp_eSubtractConstant, (uint32_t)(5 * b.w - 745) << 24);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface2, 0, 0, pw, ph, &g_CHARACTERISTIC_surface,
                         r.x, r.y, r.w, r.h, &g_CHARACTERISTIC_surface, r.x, r.y, r.w, r.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    // The pointer at (640, 300) from the constructor, shifted by the margin.
    blend(&g_mouse_surface, 32, 32, &g_CHARACTERISTIC_surface, Rect{840, 500, 32, 32});
    // Reading from (200, 200) crops the margin off again.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface, 200, 200, 1280, 720, &g_surface_tbuf, 0, 0,
                     1280, 720, &g_surface_VGA, 0, 0, 1280, 720, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}
}  // namespace

static void BM_BubbleStepAgainstItsBlitsMadeDirectly(benchmark::State& state) {
    Bubbles b;
    in_turn(state, steps_directly, {{"step", bubble_step}}, place_bubbles);
}
BENCHMARK(BM_BubbleStepAgainstItsBlitsMadeDirectly)->Unit(benchmark::kMicrosecond)->Iterations(100);
