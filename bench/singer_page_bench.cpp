// The singer list page's motion on the generated skin, each against its floor made directly
// with the engine in the same run:
//  - one frame of the finger slide (the page half turned) against the copy of the background
//    over the tile area, the two blends of the pages' spans and one publication of the area
//    (goal: within 1.5x);
//  - one step of the fly-in against its twelve restores, twelve saves, twelve scaled blends and
//    one full-screen publication (goal: within 2x).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_skin_3d.h"
#include "bench_in_turn.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/singer_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
void idle_page(void) {}

struct SingerPage {
    TestRoot root;
    std::vector<SINGERDATA> singers;

    SingerPage() {
        bench_skin_3d(root);
        Vexo_Create_Tmp_Vga_Surface(0);
        vga_3th_read_singer_baseicon(0);
        VEXO_CUR_PROC_MOUSE = idle_page;
        for (int i = 0; i < 36; i++) {
            SINGERDATA s;
            memset(&s, ' ', sizeof s);
            char sno[16];
            snprintf(sno, sizeof sno, "3%03d", i);
            memcpy(s.sno, sno, 4);
            memcpy(s.sname, sno, 4);
            singers.push_back(s);
            search_singer_result[i] = (uint32_t)i;
        }
        g_SingerData = singers.data();
        VGA_SingerListCount = 36;
        VGA_SingerTPage = 3;
        singer.total = 12;
        singer_page_surfaces();
        for (NEXUS_SurfaceHandle h : g_SingerPicture_Surface) {
            NEXUS_SurfaceMemory m;
            NEXUS_Surface_GetMemory(h, &m);
            memset(m.buffer, 0x80, m.bufferSize);  // half-transparent pages: every blend does its work
        }
        singer_fly_in_step(0);
    }
    ~SingerPage() {
        singer_page_surfaces_free();
        g_SingerData = nullptr;
        VGA_SingerListCount = VGA_SingerTPage = 0;
        vga_3th_read_singer_baseicon(1);
        Vexo_Create_Tmp_Vga_Surface(1);
        close_bringup();
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
    }
};

constexpr int kOffset = 500;  // the page half turned: both spans are drawn

void blend(NEXUS_SurfaceHandle* src, int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, sx, sy, sw, sh, &g_tmp_tbuf.surface[0], x, y, w, h,
                     &g_surface_tbuf, x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void slide_frame() { display_turn_singer_page(kOffset); }

void slide_floor() {
    const Rect& a = singer.area;
    const int W = 992, d = kOffset, e = d - 40;
    vga_copy(&g_tmp_tbuf.surface[0], a.x, a.y, &g_surface_tbuf, a.x, a.y, a.w, a.h);
    blend(&g_SingerPicture_Surface[1], 0, 0, W - d, a.h, a.x + d, a.y, W - d, a.h);
    blend(&g_SingerPicture_Surface[0], W - e, 0, e, a.h, a.x, a.y, e, a.h);
    update_disp(a.x, a.y, a.w, a.h);
}

void fly_step() { singer_fly_in_step(5); }

void fly_floor() {
    for (int i = 0; i < 12; i++) {
        const Rect& c = singer.pic_c[i];
        const Rect e = singer_edge_point(i);
        vga_copy(&g_SingerPicture_Surface[0], c.x, c.y, &g_surface_tbuf, e.x, e.y, 66, 86);
    }
    for (int i = 0; i < 12; i++) {
        const Rect& c = singer.pic_c[i];
        const Rect e = singer_edge_point(i);
        vga_copy(&g_surface_tbuf, e.x, e.y, &g_SingerPicture_Surface[0], c.x, c.y, 66, 86);
    }
    for (int i = 0; i < 12; i++) {
        const Rect& c = singer.pic_c[i];
        const Rect e = singer_edge_point(i);
        blend(&g_SingerPicture_Surface[1], c.x, c.y, c.w, c.h, e.x, e.y, 66, 86);
    }
    update_disp(0, 0, 1280, 720);
}
}  // namespace

static void BM_SingerSlideFrame(benchmark::State& state) {
    SingerPage page;
    in_turn(state, slide_floor, {{"slide_frame", slide_frame}});
}
BENCHMARK(BM_SingerSlideFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

static void BM_SingerFlyInStep(benchmark::State& state) {
    SingerPage page;
    in_turn(state, fly_floor, {{"fly_step", fly_step}});
}
BENCHMARK(BM_SingerFlyInStep)->Unit(benchmark::kMicrosecond)->Iterations(200);
