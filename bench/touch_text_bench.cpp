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

namespace {
const std::vector<uint32_t> CODES = {0xD6D0, 0xCEC4, 0xB8E8, 0xC7FA, 0xB5E3, 0xB8E8, 0xCFB5, 0xCDB3, 0xC7EB, 0xCAE4,
                                     0xC8EB, 0xB8E8, 0xBAC5, 0xD2F4, 0xC1BF, 0xC9E8, 0xD6C3, 0xB3AA, 0xB8E8, 0xB0C9};

// A 32-pixel GBK font holding the line's characters and the ASCII letters as glyph-like cells.
std::string make_root() {
    char tmpl[] = "/tmp/kvod-bench-touch-XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    plat_set_root(tmpl);
    plat_prepare_root();
    plat_mkdir("/mnt/vod_tolm");
    plat_mkdir("/mnt/vod_tolm/font");
    int fd = plat_open("/mnt/vod_tolm/font/fnt32chs.txt", O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0 || ftruncate(fd, (off_t)osd_font::file_size(osd_font::GBK_LAYOUT, 32)) != 0) abort();
    std::vector<uint8_t> cell(32 * 32);
    for (int i = 0; i < 32 * 32; i++) cell[i] = (i % 32 + i / 32) % 6 < 2 ? 0x7F : (i % 32 + i / 32) % 6 == 2 ? 0xC0 : 0;
    for (uint32_t k : CODES)
        if (pwrite(fd, cell.data(), cell.size(), osd_font::full_offset(osd_font::GBK_LAYOUT, 32, k)) != 1024) abort();
    for (int c = 0x21; c < 0x7F; c++)
        if (pwrite(fd, cell.data(), 512, osd_font::half_offset(32, (uint8_t)c)) != 512) abort();
    close(fd);
    return tmpl;
}

void remove_root(const std::string& root) {
    std::string rm = "rm -rf " + root;
    if (system(rm.c_str()) != 0) abort();
}

double cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

static void BM_ShowStr32v_20Characters(benchmark::State& state) {
    std::string root = make_root();
    std::string text;
    for (uint32_t k : CODES) text += {(char)(k >> 8), (char)(k & 0xFF)};
    std::vector<uint32_t> px(640 * 32, 0);
    g_SetupData.Language = '0';
    for (auto _ : state) {
        show_str32v_string(0xFFFFFFFF, 0xFF000000, text.c_str(), px.data(), nullptr, 640);
        benchmark::DoNotOptimize(px.data());
    }
    remove_root(root);
}
BENCHMARK(BM_ShowStr32v_20Characters)->Unit(benchmark::kMicrosecond);

// Processor share of the process over 10 s with the strip thread scrolling (range 1) or holding
// without a text (range 0), reported as the counter "cpu_percent".
static void BM_StripProcessorShare(benchmark::State& state) {
    std::string root = make_root();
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
    double share = 0;
    for (auto _ : state) {
        const double before = cpu_seconds();
        BKNI_Sleep(10000);
        share = (cpu_seconds() - before) / 10.0;
    }
    state.counters["cpu_percent"] = share * 100;
    vga_strip_stop(2000);
    remove_root(root);
}
BENCHMARK(BM_StripProcessorShare)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
