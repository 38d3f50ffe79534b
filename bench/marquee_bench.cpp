// Processor share of the TV marquee over 10 s of real time: the thread scrolling the next-song
// strip at its pace (one pixel every 20 ms), beside the same thread idle (state 0, waiting on
// its wake event). Reported as the counter "cpu_percent" of the whole process, whose main thread sleeps.
#include <benchmark/benchmark.h>
#include <cstring>

#include "bench_text_root.h"
#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"

static void BM_MarqueeProcessorShare(benchmark::State& state) {
    const std::vector<uint32_t> codes = {0xB5E3, 0xB8E8, 0xBBFA, 0xCFD6, 0xD5FD, 0xB2A5, 0xB7C5, 0xA3BA, 0xB9AB, 0xC3E6};
    std::string root = bench_text_root(codes);
    Create_Surface();
    g_SetupData.Language = '0';
    g_SetupData.VGA_ShowMsg = '1';
    Change_Message();
    if (Marquee_thread_create() != 0) abort();
    while (g_Marquee_Flag != 0) BKNI_Sleep(1);
    memset(&g_Play_List[0], ' ', sizeof g_Play_List[0]);
    memcpy(g_Play_List[0].SongName, "Song name", 9);
    OrderSongCount = 1;
    UpdateNextSongContent();
    g_Marquee_Mode = 1;
    if (state.range(0) != 0) Start_Marquee();
    bench_processor_share(state, 10);
    marquee_thread_stop(2000);
    bench_remove_root(root);
}
BENCHMARK(BM_MarqueeProcessorShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
