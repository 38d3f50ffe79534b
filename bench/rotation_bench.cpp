// The classic skin's animations against what they cannot do without (goals): a carousel tick
// against reading its 642 000-byte frame plus one 535x300 blend (within 3x); an element step of
// nine elements against nine scaled element blends, nine labels, the return button and its
// label and one publication of the band (within 2x); a path frame against its restore, ten
// scaled blends and one publication (within 2x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/classic/rotation_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"
#include "bench_files.h"

namespace {
// Four bytes a pixel: 642 000 in all, the size of the frame the fixture writes and of the floor's
// read.
constexpr int kFrameBytes = 535 * 300 * 4;

// Writes a point count and then n pairs of x and y along an ellipse, each value as 16 bits, low
// byte first. With n = 400 that makes 1602 bytes: the count is stored as 90 01, point 0 is (885,
// 420) and point 100 is (595, 520).
std::string oval_file(int n) {
    std::string out;
    auto put = [&out](int v) {
        out += (char)(v & 0xFF);
        out += (char)(v >> 8 & 0xFF);
    };
    put(n);
    for (int i = 0; i < n; i++) {
        double a = 2 * M_PI * i / n;
        put(595 + (int)(290 * std::cos(a)));
        put(420 + (int)(100 * std::sin(a)));
    }
    return out;
}

// The touch screen's surfaces, a carousel frame, an orbit and nine elements of page 2 in a fresh
// root; the path items as surfaces of their own.
struct RotationMachine {
    TestRoot root;
    RotationMachine() {
        bench_place_skin(root.dir());
        // Alpha is 0x40 like the colours, so the frame is translucent and the blend has to mix it
        // with the background.
        std::string frame((size_t)kFrameBytes, '\x40');
        root.write("/mnt/vod_tolm/vexo/img1/rotation/aa1_00000.png", frame);
        root.write("/mnt/vod_tolm/vexo/img1/data/data1.dat", oval_file(400));
        Create_Surface();
        VGA_BG[0] = 1;
        g_SetupData.VGA_BG = 0;
        for (void (*make)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface})
            make(0);
        plat_clock_set_manual(true);
        plat_clock_set_manual_yield(false);
        // Puts the pointer at (600, 600), below the areas the floors draw and publish, the lowest
        // of which ends at y = 572.
        g_cur_mousex = g_cur_mousey = 600;
        VEXO_CUR_PROC = Vexo_VGA_Proc_Main;
        // The index is 0 while the second level's surfaces are made and moves to 2 only for
        // reading page 2's elements, so these assignments must stay in step with the calls between
        // them.
        g_Rotation_Element_Index = 0;
        Vexo_Create_Second(0);
        g_Rotation_Element_Index = 2;
        g_Element = 9;
        Vexo_Read_Second_Element(2);
        // Every 26th surface, from 0 to 130, is 200 x 110 and the others are 150 x 170.
        // BM_PathFrameFloor relies on this when it draws 26k and 26k + 1 as a pair.
        for (int i = 0; i < 131; i++) rotation::make(&g_First_Surface[i], i % 26 ? 150 : 200, i % 26 ? 170 : 110);
        // The size is in bytes, not points: 500 points of two shorts make 2000.
        First_path_size = 500 * 4;
        First_Path = static_cast<short*>(rotation::alloc((size_t)First_path_size));
        // A closed ellipse about (660, 370), stored as x, y, x, y: point 0 is (890, 370), and x
        // stays within 430 to 890.
        for (int i = 0; i < 500; i++) {
            First_Path[2 * i] = (short)(660 + 230 * std::cos(2 * M_PI * i / 500));
            First_Path[2 * i + 1] = (short)(370 + 70 * std::sin(2 * M_PI * i / 500));
        }
    }
    // Checks for missing files before releasing anything, then undoes the setup. The handler and
    // the clock are globals too, and the next fixture must not inherit them.
    ~RotationMachine() {
        bench_missing_files("rotation_bench");  // what the benchmark just timed opened only real files
        Vexo_Create_Second(1);
        Vexo_Create_First(1);
        VEXO_CUR_PROC = nullptr;
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
        for (void (*drop)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface})
            drop(1);
        close_bringup();
    }
};

// Scales the whole w x h source to ow x oh and mixes it by its alpha with the same rectangle of
// g_surface_tbuf. That surface is the background even when dest is another one, in which case it
// is left unchanged.
void blend(NEXUS_SurfaceHandle s, int w, int h, NEXUS_SurfaceHandle* dest, int x, int y, int ow, int oh) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &s, 0, 0, w, h, dest, x, y, ow, oh, &g_surface_tbuf, x, y, ow, oh,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
}  // namespace

static void BM_CarouselTick(benchmark::State& state) {
    RotationMachine m;
    g_First_mode_index = 0;
    for (auto _ : state) {
        // Put back before each tick, so that all of them start from the same index; the floor
        // likewise reads a single file throughout.
        g_pic_name_index = 0;
        Vexo_Rotation_Main();
    }
}
BENCHMARK(BM_CarouselTick)->Unit(benchmark::kMicrosecond);

static void BM_CarouselFloor_ReadFrameAndBlend(benchmark::State& state) {
    RotationMachine m;
    for (auto _ : state) {
        FILE* fp = plat_fopen("/mnt/vod_tolm/vexo/img1/rotation/aa1_00000.png", "rb");
        // Reads straight into the surface's memory in one call, with no buffer between. Opening
        // and closing the file are inside the loop, so they count as part of the floor.
        benchmark::DoNotOptimize(fread(g_rotation_tbuf.mem[0].buffer, 1, kFrameBytes, fp));
        fclose(fp);
        blend(g_rotation_tbuf.surface[0], 535, 300, &g_tmp_tbuf.surface[0], 396, 212, 535, 300);
    }
}
BENCHMARK(BM_CarouselFloor_ReadFrameAndBlend)->Unit(benchmark::kMicrosecond);

static void BM_ElementStep(benchmark::State& state) {
    RotationMachine m;
    // The fixture left the main page's handler here; the step is timed without one.
    VEXO_CUR_PROC = nullptr;
    for (auto _ : state) Vexo_Element_Move(1);
}
BENCHMARK(BM_ElementStep)->Unit(benchmark::kMicrosecond);

static void BM_ElementStepFloor(benchmark::State& state) {
    RotationMachine m;
    // The band's upper edge. It is used twice below, so the published height, 560 - top, always
    // ends the band at y = 560.
    const int top = VGA_Pip_Position[0][3];
    for (auto _ : state) {
        for (int i = 0; i < 9; i++) {
            const int x = 300 + 70 * i, y = 350 + 10 * i;
            // Seven element pictures serve nine places, so places 7 and 8 use pictures 0 and 1
            // again. The picture shrinks from 80 to 70 pixels and goes to the temporary surface,
            // while its label goes to g_surface_tbuf at its own size.
            blend(g_Element_Surface[i % 7][0].surface, 80, 80, &g_tmp_tbuf.surface[0], x - 40, y - 70, 70, 70);
            blend(g_Element_Tip_Surface[i], 100, 25, &g_surface_tbuf, x - 50, y + 10, 100, 25);
        }
        blend(g_Element_Surface_Fanhui[0].surface, 60, 60, &g_surface_tbuf, 555, 358, 80, 80);
        // Labels 0 to 8 belong to the nine elements, so the return button's label is number 9.
        blend(g_Element_Tip_Surface[9], 100, 25, &g_surface_tbuf, 545, 386, 100, 25);
        vga_publish_with_cursor(250, top, 750, 560 - top);
    }
}
BENCHMARK(BM_ElementStepFloor)->Unit(benchmark::kMicrosecond);

static void BM_PathFrame(benchmark::State& state) {
    RotationMachine m;
    g_First_mode_index = 1;
    for (auto _ : state) Vexo_VGA_Main_Mode23();
}
BENCHMARK(BM_PathFrame)->Unit(benchmark::kMicrosecond);

static void BM_PathFrameFloor(benchmark::State& state) {
    RotationMachine m;
    for (auto _ : state) {
        // Brings the background back first; without it, each iteration would blend over the
        // previous one's items. The five pairs lie between x 385 and 915 and between y 270 and
        // 500, inside this area.
        rotation::restore(340, 230, 640, 310);
        for (int k = 0; k < 5; k++) {
            const int x = 460 + 100 * k, y = 330 + 20 * k;
            // One pair per k, surfaces 0 and 1, 26 and 27, up to 104 and 105, which makes the ten
            // blends. The source sizes must match those the fixture gave these indexes.
            blend(g_First_Surface[26 * k + 1].surface, 150, 170, &g_surface_tbuf, x - 50, y - 60, 100, 120);
            blend(g_First_Surface[26 * k].surface, 200, 110, &g_surface_tbuf, x - 75, y + 50, 130, 40);
        }
        // Published once, after the last blend, so the floor pays for one publication per frame.
        update_mouse_disp(340, 262, 640, 310);
    }
}
BENCHMARK(BM_PathFrameFloor)->Unit(benchmark::kMicrosecond);
