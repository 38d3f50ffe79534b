// The favourite-categories page on the generated skin: a hover that moves from one picture to
// the next (one picture lit, the other put back, each over the page background and published)
// against the same copies, blends and publications made directly (goal: within 2x).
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
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"

namespace {
struct FancyPage {
    TestRoot root;
    FancyPage() {
        bench_skin_3d(root);
        Vexo_Create_Mouse_Surface(0);
        g_SetupData.Language = '0';
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VGA_3th_Init_Fancy(0);
        if (g_fancier_buf[7].surface == nullptr) abort();
    }
    ~FancyPage() {
        Fancy_Surface_release(0);
        VEXO_CUR_INIT_PROC = nullptr;
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
    }
};

int g_turn;  // which of pictures 0 and 1 the pointer is on

void hover() {
    g_turn ^= 1;
    const Rect& r = g_fancier_d[g_turn];
    g_cur_mousex = r.x + r.w / 2;
    g_cur_mousey = r.y + r.h / 2;
    g_msflag = 9;
    VGA_3th_Fancy_Proc();
    g_msflag = 0;
}

void redraw(int k, const Rect& area) {
    const Rect& r = g_fancier_d[k];
    vga_copy(&g_tmp_tbuf.surface[0], area.x, area.y, &g_surface_tbuf, area.x, area.y, area.w, area.h);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_fancier_buf[k].surface, 0, 0, r.w, r.h, &g_surface_tbuf, r.x, r.y,
                     r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    update_disp(area.x, area.y, area.w, area.h);
}
// The same two redraws made directly: picture 0 lit, picture 1 put back.
void hover_directly() {
    redraw(4, g_fancier_d[4]);
    redraw(1, g_fancier_d[5]);
}
}  // namespace

static void BM_HoverRedrawAgainstItsBlitsMadeDirectly(benchmark::State& state) {
    FancyPage page;
    in_turn(state, hover_directly, {{"hover", hover}});
}
BENCHMARK(BM_HoverRedrawAgainstItsBlitsMadeDirectly)->Unit(benchmark::kMicrosecond)->Iterations(200);
