// What the text benchmarks share: a machine root whose 32-pixel GBK font holds glyph-like
// cells for the given codes and the ASCII letters, and the process's processor time.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd_font_layout.h"

// The 32- and 24-pixel GBK fonts holding the line's characters and the ASCII letters as
// glyph-like cells.
inline std::string bench_text_root(const std::vector<uint32_t>& codes) {
    char tmpl[] = "/tmp/kvod-bench-touch-XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    plat_set_root(tmpl);
    plat_prepare_root();
    plat_mkdir("/mnt/vod_tolm");
    plat_mkdir("/mnt/vod_tolm/font");
    for (uint32_t size : {32u, 24u}) {
        const std::string path = "/mnt/vod_tolm/font/fnt" + std::to_string(size) + "chs.txt";
        int fd = plat_open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        if (fd < 0 || ftruncate(fd, (off_t)osd_font::file_size(osd_font::GBK_LAYOUT, size)) != 0) abort();
        std::vector<uint8_t> cell(size * size);
        for (uint32_t i = 0; i < size * size; i++) {
            const uint32_t d = (i % size + i / size) % 6;
            cell[i] = d < 2 ? 0x7F : d == 2 ? 0xC0 : 0;
        }
        for (uint32_t k : codes)
            if (pwrite(fd, cell.data(), cell.size(), osd_font::full_offset(osd_font::GBK_LAYOUT, size, k)) !=
                (ssize_t)cell.size())
                abort();
        const uint32_t half = osd_font::half_cell(size);
        for (int c = 0x21; c < 0x7F; c++)
            if (pwrite(fd, cell.data(), half, osd_font::half_offset(size, (uint8_t)c)) != (ssize_t)half) abort();
        close(fd);
    }
    return tmpl;
}

inline void bench_remove_root(const std::string& root) {
    std::string rm = "rm -rf " + root;
    if (system(rm.c_str()) != 0) abort();
}

// Processor time of the whole process so far.
inline double bench_cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The process's processor share over seconds of the machine's clock, as the counter
// "cpu_percent" of a benchmark run once.
template <typename State>
void bench_processor_share(State& state, unsigned seconds) {
    double share = 0;
    for (auto _ : state) {
        const double before = bench_cpu_seconds();
        BKNI_Sleep(seconds * 1000);
        share = (bench_cpu_seconds() - before) / seconds;
    }
    state.counters["cpu_percent"] = share * 100;
}
