// The 3-D pages' logo animation, called once per main-loop pass: a pass with no frame due
// against a pass that draws a frame, and that frame's cost against one 51 200-byte read plus
// one 256 x 50 blend (goal: within 2x). A pass with nothing due opens no file and blits nothing
// (counters "opens" and "blits" per pass).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/boot/platform_init.h"
#include "platform/display/nexus_graphics2d.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kFrameBytes = 256 * 50 * 4;
void page(int) {}

// The touch screen's surfaces and a 70-frame logo file in a fresh root, the manual clock on.
struct LogoMachine {
    TestRoot root;
    LogoMachine() {
        std::string frames((size_t)kFrameBytes * 70, '\0');
        for (size_t i = 0; i < frames.size(); i += 4) frames[i + 3] = (char)0xFF;
        root.write("/mnt/vod_tolm/vexo/LOGO.pcx", frames);
        Create_Surface();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        plat_clock_set_manual(true);
        g_cur_mousex = g_cur_mousey = 600;
        VEXO_CUR_INIT_PROC = page;
        vga_logo_animation_reset();
        VGA_DrawLogoAnimation();  // the first call: the still frame, held ten seconds
    }
    ~LogoMachine() {
        vga_logo_animation_reset();
        VEXO_CUR_INIT_PROC = nullptr;
        plat_clock_set_manual(false);
        Vexo_Create_Tmp_Vga_Surface(1);
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
    }
};
}  // namespace

static void BM_LogoPassNothingDue(benchmark::State& state) {
    LogoMachine m;
    const unsigned opens = plat_fs_open_count();
    plat_graphics2d_record(true);
    for (auto _ : state) VGA_DrawLogoAnimation();
    state.counters["opens"] = benchmark::Counter(plat_fs_open_count() - opens, benchmark::Counter::kAvgIterations);
    state.counters["blits"] =
        benchmark::Counter((double)plat_graphics2d_records().size(), benchmark::Counter::kAvgIterations);
    plat_graphics2d_record(false);
}
BENCHMARK(BM_LogoPassNothingDue);

static void BM_LogoPassDueFrame(benchmark::State& state) {
    LogoMachine m;
    plat_clock_advance_us(10100 * 1000);
    for (auto _ : state) {
        plat_clock_advance_us(34 * 1000);  // every pass a frame is due
        VGA_DrawLogoAnimation();
    }
}
BENCHMARK(BM_LogoPassDueFrame)->Unit(benchmark::kMicrosecond);

// What a due frame cannot do without: read one frame and blend it over the page background.
static void BM_OneFrameReadAndBlend(benchmark::State& state) {
    LogoMachine m;
    FILE* fp = plat_fopen("/mnt/vod_tolm/vexo/LOGO.pcx", "rb");
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = 256;
    cs.height = 50;
    NEXUS_SurfaceHandle s = NEXUS_Surface_Create(&cs);
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(s, &mem);
    int n = 0;
    for (auto _ : state) {
        fseek(fp, (long)(n++ % 70) * kFrameBytes, SEEK_SET);
        benchmark::DoNotOptimize(fread(mem.buffer, 1, kFrameBytes, fp));
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &s, 0, 0, 256, 50, &g_tmp_tbuf.surface[0], 10, 10, 256, 50,
                         &g_surface_tbuf, 10, 10, 256, 50, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
    NEXUS_Surface_Destroy(s);
    fclose(fp);
}
BENCHMARK(BM_OneFrameReadAndBlend)->Unit(benchmark::kMicrosecond);
