// A line of TV text: one seek and read of a cell per character, then the pixel rule.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"

namespace {
// A 48-pixel GBK font holding the line's 20 characters, each a glyph-like cell: a third of its
// pixels body, a ring of edge pixels around them, the rest empty.
std::string make_root(const std::vector<uint32_t>& codes) {
    char tmpl[] = "/tmp/kvod-bench-font-XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    plat_set_root(tmpl);
    plat_prepare_root();
    plat_mkdir("/mnt/vod_tolm");
    plat_mkdir("/mnt/vod_tolm/font");
    int fd = plat_open("/mnt/vod_tolm/font/fnt48chs.txt", O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0 || ftruncate(fd, (off_t)osd_font::file_size(osd_font::GBK_LAYOUT, 48)) != 0) abort();
    std::vector<uint8_t> cell(48 * 48);
    for (int i = 0; i < 48 * 48; i++) {
        int x = i % 48, y = i / 48;
        cell[i] = (x + y) % 6 < 2 ? 0x7F : (x + y) % 6 == 2 ? 0xC0 : 0;
    }
    for (uint32_t k : codes)
        if (pwrite(fd, cell.data(), cell.size(), osd_font::full_offset(osd_font::GBK_LAYOUT, 48, k)) != (ssize_t)cell.size()) abort();
    close(fd);
    return tmpl;
}
}  // namespace

static void BM_ShowStr48_20Characters(benchmark::State& state) {
    // "中文歌曲点歌系统请输入歌号音量设置" and three more: 20 GBK characters.
    const std::vector<uint32_t> codes = {0xD6D0, 0xCEC4, 0xB8E8, 0xC7FA, 0xB5E3, 0xB8E8, 0xCFB5, 0xCDB3, 0xC7EB, 0xCAE4,
                                         0xC8EB, 0xB8E8, 0xBAC5, 0xD2F4, 0xC1BF, 0xC9E8, 0xD6C3, 0xB3AA, 0xB8E8, 0xB0C9};
    std::string root = make_root(codes);
    std::string text;
    for (uint32_t k : codes) text += {(char)(k >> 8), (char)(k & 0xFF)};
    std::vector<uint32_t> tv(720 * 480, 0);
    g_TV_surface_addr = tv.data();
    g_SetupData.Language = '0';
    Open_FNT();
    for (auto _ : state) {
        show_str48(0, 200, 0xFFFFFFFF, 0xFF000000, text.c_str());
        benchmark::DoNotOptimize(tv.data());
    }
    Close_FNT();
    g_TV_surface_addr = nullptr;
    std::string rm = "rm -rf " + root;
    if (system(rm.c_str()) != 0) abort();
}
BENCHMARK(BM_ShowStr48_20Characters)->Unit(benchmark::kMicrosecond);
