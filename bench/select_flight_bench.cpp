// A step of 32 ordered-song labels flying to the ordered-songs button, against its floor made
// in the same run: per label one republication of the erased rectangle (grown by the cursor's
// 32 pixels on each side) and one scaled 520x38 draw. Goal: the step within 2x of the floor.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>

#include "core/boot/platform_init.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"

namespace {
void list_page(void) {}

struct Machine {
    Machine() {
        // With the clock under manual control, time for the flights moves only by the explicit
        // advance in the loop, not by how fast the host runs.
        plat_clock_set_manual(true);
        Create_Surface();
        Vexo_Create_Mouse_Surface(0);
        for (int i = 0; i < 1280 * 720; i++) static_cast<uint32_t*>(g_tbuf)[i] = 0xFF000000u | (uint32_t)i;
        const short button[4] = {655, 603, 735, 683};
        memcpy(VGA_FunctionButtons[5], button, sizeof button);
        VEXO_CUR_PROC = list_page;
        // Keeps the cursor away from the rectangles the floor publishes, which reach at most x 782
        // and start at y 118.
        g_cur_mousex = 1200;
        g_cur_mousey = 40;
    }
    ~Machine() {
        // Teardown runs roughly backwards through the setup: the flights go first, while the
        // surfaces still exist, and the real clock returns last.
        Song_Select_Move_Proc(1);
        VEXO_CUR_PROC = nullptr;
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
        plat_clock_set_manual(false);
    }
    static int running() {
        int n = 0;
        for (const SELECT_SONG_MOVE& m : Select_Song_Move) n += m.move_step_cnt > 0;
        return n;
    }
};
}  // namespace

static void BM_FlightStep32Labels(benchmark::State& state) {
    Machine machine;
    for (auto _ : state) {
        // As soon as one label has landed, all 32 are launched again with timing paused, so each
        // timed step starts with a full set. The start rows repeat 0 to 8; label 31 takes row 4.
        if (Machine::running() < 32) {
            state.PauseTiming();
            Song_Select_Move_Proc(1);
            for (int i = 0; i < 32; i++) select_song_fly(i % 9);
            state.ResumeTiming();
        }
        plat_clock_advance_us(40000);
        Song_Select_Move_Proc(0);
    }
}
BENCHMARK(BM_FlightStep32Labels)->Unit(benchmark::kMicrosecond);

static void BM_Floor64Blits(benchmark::State& state) {
    Machine machine;
    NEXUS_SurfaceHandle label = vexo_surface_create(SELECT_LABEL_W, SELECT_LABEL_H);
    for (auto _ : state) {
        for (int i = 0; i < 32; i++) {
            // Nine staggered places, reused in turn: i = 8 gives 230,470 and i = 9 is back at
            // 150,150.
            const int x = 150 + 10 * (i % 9), y = 150 + 40 * (i % 9);
            // For a 520x38 label the margin of 32 on each side makes this a 584x102 copy.
            vga_copy(&g_surface_tbuf, x - 32, y - 32, &g_surface_VGA, x - 32, y - 32, SELECT_LABEL_W + 64,
                     SELECT_LABEL_H + 64);
            // The target is 20 pixels narrower and one shorter than the source, 500x37, which
            // forces a scaled draw instead of a plain copy.
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &label, 0, 0, SELECT_LABEL_W, SELECT_LABEL_H, nullptr, 0, 0, 0, 0,
                             &g_surface_VGA, x + 8, y + 4, SELECT_LABEL_W - 20, SELECT_LABEL_H - 1,
                             NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        }
    }
    // Released here because machine's destructor, which closes the platform, runs only after this
    // line.
    NEXUS_Surface_Destroy(label);
}
BENCHMARK(BM_Floor64Blits)->Unit(benchmark::kMicrosecond);
