// One pass of the 3-D skin's frame dispatcher on the main page at rest, on the real clock: its
// time alone (wall and processor time), the idle handler's 1 ms pause included, as the main loop
// pays it. The other figures show the same pass with an empty idle handler and with empty
// handlers only to tell the parts apart; they are no floor.
#include <benchmark/benchmark.h>

#include "core/boot/platform_init.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
void empty_handler(void) {}

// The touch screen on the 3-D skin with its main page current and the background video playing.
struct MainPageAtRest {
    MainPageAtRest() {
        Create_Surface();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        g_SetupData.VGA_BG = 2;
        VEXO_CUR_INIT_PROC = vga_3th_init_main;
        VEXO_ESC_PROC = vga_3th_init_main;
        VEXO_CUR_PROC_MOUSE = vga_3th_proc_main_mouse;
        VEXO_CUR_PROC = vga_3th_viod;
        g_BG_play_flag = 1;
        g_vga_preview_flag = 3;
        render_mode = 10;
    }
    ~MainPageAtRest() {
        Vexo_Create_Tmp_Vga_Surface(1);
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
    }
};
}  // namespace

static void BM_ProcVga3thMainPageAtRest(benchmark::State& state) {
    MainPageAtRest page;
    for (auto _ : state) Proc_VGA_3th(0, 0, 0);
}
BENCHMARK(BM_ProcVga3thMainPageAtRest)->Unit(benchmark::kNanosecond);

static void BM_ProcVga3thEmptyHandlers(benchmark::State& state) {
    MainPageAtRest page;
    VEXO_CUR_PROC_MOUSE = empty_handler;
    VEXO_CUR_PROC = empty_handler;
    for (auto _ : state) Proc_VGA_3th(0, 0, 0);
}
BENCHMARK(BM_ProcVga3thEmptyHandlers)->Unit(benchmark::kNanosecond);

static void BM_ProcVga3thMainPageHandlerEmptyIdle(benchmark::State& state) {
    MainPageAtRest page;
    VEXO_CUR_PROC = empty_handler;
    for (auto _ : state) Proc_VGA_3th(0, 0, 0);
}
BENCHMARK(BM_ProcVga3thMainPageHandlerEmptyIdle)->Unit(benchmark::kNanosecond);
