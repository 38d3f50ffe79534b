// Processor share of the TV marquee over 10 s of real time, with the main loop's copy of the TV
// picture onto the touch screen (Disp_tv_vga on every idle pass, 20 ms apart): the thread
// scrolling the next-song strip at its pace (one pixel every 20 ms, each step a new TV picture
// to copy), the thread running with an empty next-song strip (a machine at rest: nothing is
// drawn, nothing copied), and the thread idle (state 0, waiting on its wake event). Counters:
// "cpu_percent" of the whole process and "copies", the TV pictures copied to the touch screen.
#include <benchmark/benchmark.h>
#include <cstring>

#include "bench_text_root.h"
#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "support/bringup.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

namespace {
enum Case { kIdle, kScrolling, kEmptyStrip };

// The main loop at rest for seconds: a copy of a changed TV picture, then the idle wait.
int main_loop_passes(unsigned seconds) {
    int copies = 0;
    const uint64_t end = plat_clock_ms() + seconds * 1000u;
    while (plat_clock_ms() < end) {
        if (g_TVtoVGA_Fresh != 0) copies++;
        Disp_tv_vga();
        BKNI_Sleep(20);
    }
    return copies;
}
}  // namespace

static void BM_MarqueeProcessorShare(benchmark::State& state) {
    const std::vector<uint32_t> codes = {0xB5E3, 0xB8E8, 0xBBFA, 0xCFD6, 0xD5FD, 0xB2A5, 0xB7C5, 0xA3BA, 0xB9AB, 0xC3E6};
    std::string root = bench_text_root(codes);
    Create_Surface();
    Vexo_Create_Mouse_Surface(0);
    Vexo_Create_Tmp_Vga_Surface(0);
    g_SetupData.VGA_BG = 0;
    g_pip_status = 0;
    g_SetupData.Language = '0';
    g_SetupData.VGA_ShowMsg = '1';
    Change_Message();
    if (Marquee_thread_create() != 0) abort();
    while (g_Marquee_Flag != 0) BKNI_Sleep(1);
    g_nextsong_length = 0;  // no next-song text yet, as on a machine that played nothing
    if (state.range(0) == kScrolling) {
        memset(&g_Play_List[0], ' ', sizeof g_Play_List[0]);
        memcpy(g_Play_List[0].SongName, "Song name", 9);
        OrderSongCount = 1;
        UpdateNextSongContent();
    }
    g_Marquee_Mode = 1;
    if (state.range(0) != kIdle) Start_Marquee();
    double share = 0;
    int copies = 0;
    for (auto _ : state) {
        const double before = bench_cpu_seconds();
        copies = main_loop_passes(10);
        share = (bench_cpu_seconds() - before) / 10;
    }
    state.counters["cpu_percent"] = share * 100;
    state.counters["copies"] = copies;
    marquee_thread_stop(2000);
    Vexo_Create_Tmp_Vga_Surface(1);
    Vexo_Create_Mouse_Surface(1);
    close_bringup();
    bench_remove_root(root);
}
BENCHMARK(BM_MarqueeProcessorShare)
    ->Arg(kIdle)
    ->Arg(kScrolling)
    ->Arg(kEmptyStrip)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
