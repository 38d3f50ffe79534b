// One frame of the chart list's page slide and one of the combined search's swipe, each timed in
// turn with its floor: the same copies, blends and publication made directly through the 2-D
// engine, so that both meet the same load of a shared host.
#include <benchmark/benchmark.h>

#include "bench_in_turn.h"
#include "core/boot/platform_init.h"
#include "support/bringup.h"
#include "vexo_vga/3d_ui/browse/chart_page.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kSwipeOffset = 100;

// The touch screen's surfaces, a list background, a filled list page and a result area.
struct Frames {
    Frames() {
        Create_Surface();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        g_SetupData.VGA_BG = 2;
        top_base.icon_s = Rect{356, 56, 567, 566};
        top_base.buf.surface = filled(567, 566, 0xFF405060);
        g_SingerPicture_Surface[0] = filled(kTopListW, kTopListH, 0x80FFFFFF);
        search.icon_d[3] = Rect{930, 100, 285, 520};
        search.icon_buf[3].surface = filled(285, 520, 0xF0202838);
        vga_fill(g_tmp_tbuf.surface[2], 0, 70, 756, 500, 0xC0A0A0A0, NEXUS_FillOp_eCopy);
    }
    ~Frames() {
        for (NEXUS_SurfaceHandle* s : {&top_base.buf.surface, &g_SingerPicture_Surface[0], &search.icon_buf[3].surface}) {
            NEXUS_Surface_Destroy(*s);
            *s = nullptr;
        }
        Vexo_Create_Tmp_Vga_Surface(1);
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
    }
    static NEXUS_SurfaceHandle filled(int w, int h, uint32_t argb) {
        NEXUS_SurfaceHandle s = vexo_surface_create(w, h);
        vga_fill(s, 0, 0, w, h, argb, NEXUS_FillOp_eCopy);
        return s;
    }
};

// Step 10 of a page coming in from the right, made directly.
void floor_slide_frame() {
    const Rect& b = top_base.icon_s;
    const int f = 11 * kTopListW / 20;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &top_base.buf.surface, 0, 0, b.w, b.h, &g_tmp_tbuf.surface[0], b.x, b.y,
                     b.w, b.h, &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    vga_blend(&g_SingerPicture_Surface[0], 0, 0, f, kTopListH, &g_surface_tbuf, kTopListX + kTopListW - f, kTopListY, f,
              kTopListH, false);
    update_disp(b.x, b.y, b.w, b.h - 80);
}

// A swipe to the left by 100 pixels over the song area's list, made directly.
Rect swipe_rect() { return {search.icon_d[3].x + 20, search.icon_d[3].y + 77, 252, 380}; }
void floor_swipe_frame() {
    const Rect r = swipe_rect();
    const int o = kSwipeOffset;
    vga_copy(&search.icon_buf[3].surface, 32, 77, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    vga_blend(&g_tmp_tbuf.surface[2], r.w + o, 70, r.w - o, r.h, &g_surface_tbuf, r.x, r.y, r.w - o, r.h, false);
    vga_blend(&g_tmp_tbuf.surface[2], 2 * r.w, 70, o, r.h, &g_surface_tbuf, r.x + r.w - o, r.y, o, r.h, false);
    update_disp(r.x, r.y, r.w, r.h);
}

void BM_ChartListSlideFrame(benchmark::State& state) {
    Frames frames;
    in_turn(state, floor_slide_frame, {{"frame", [] { top_list_slide_frame(2, 10); }}});
}
BENCHMARK(BM_ChartListSlideFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_SuperSearchSwipeFrame(benchmark::State& state) {
    Frames frames;
    in_turn(state, floor_swipe_frame, {{"frame", [] {
                                            const Rect r = swipe_rect();
                                            Super_slide_proc(3, 0, kSwipeOffset, r.x, r.y, r.w, r.h);
                                        }}});
}
BENCHMARK(BM_SuperSearchSwipeFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);
}  // namespace
