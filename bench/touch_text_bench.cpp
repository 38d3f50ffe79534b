// Touch-screen text: a 20-character line of show_str32v_string, and the processor time of the
// now-playing strip scrolling at 100 px/s beside the same thread holding with no text.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/osd_font_layout.h"
#include "vexo_vga/vexo_vga.h"
#include "bench_text_root.h"

namespace {
const std::vector<uint32_t> CODES = {0xD6D0, 0xCEC4, 0xB8E8, 0xC7FA, 0xB5E3, 0xB8E8, 0xCFB5, 0xCDB3, 0xC7EB, 0xCAE4,
                                     0xC8EB, 0xB8E8, 0xBAC5, 0xD2F4, 0xC1BF, 0xC9E8, 0xD6C3, 0xB3AA, 0xB8E8, 0xB0C9};
}  // namespace

static void BM_ShowStr32v_20Characters(benchmark::State& state) {
    std::string root = bench_text_root(CODES);
    std::string text;
    for (uint32_t k : CODES) text += {(char)(k >> 8), (char)(k & 0xFF)};
    std::vector<uint32_t> px(640 * 32, 0);
    g_SetupData.Language = '0';
    for (auto _ : state) {
        show_str32v_string(0xFFFFFFFF, 0xFF000000, text.c_str(), px.data(), nullptr, 640);
        benchmark::DoNotOptimize(px.data());
    }
    bench_remove_root(root);
}
BENCHMARK(BM_ShowStr32v_20Characters)->Unit(benchmark::kMicrosecond);

// Processor share of the process over 10 s with the strip thread scrolling (range 1) or holding
// without a text (range 0), reported as the counter "cpu_percent".
static void BM_StripProcessorShare(benchmark::State& state) {
    std::string root = bench_text_root(CODES);
    Create_Surface();
    g_SetupData.Language = '0';
    g_SetupData.VGA_ShowMsg = '1';
    Change_Message();
    Vexo_Create_Mouse_Surface(0);
    Vexo_Create_Tmp_Vga_Surface(0);
    Vexo_Create_Vga_Common_Ico_Surface(0);
    memcpy(g_current_play_string, "\x01Song name           ", PLAY_STRING_BYTES);
    g_need_chang_msg = 1;
    g_need_update_vga_msg = state.range(0) ? 1 : 0;
    g_vga_msg_start_flag = 1;
    if (vexo_create_thread_vga_msg() != 0) abort();
    bench_processor_share(state, 10);
    vga_strip_stop(2000);
    bench_remove_root(root);
}
BENCHMARK(BM_StripProcessorShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
