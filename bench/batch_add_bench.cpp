// The batch add's copy of one 64 MiB song from a USB folder into the store (temporary file,
// progress reports under a lock, the rename into place), against plain 16 KB read/write
// copying of the same file in the same run. The machine root is made under TMPDIR (default
// /tmp): on a disk, as the song drive is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>

#include "bench_in_turn.h"
#include "library/record/batch_song.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr size_t SONG_BYTES = 64u << 20;
std::string g_root;

void make_root() {
    if (!g_root.empty()) return;
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/kvod-batch-bench-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) abort();
    g_root = tmpl;
    plat_set_root(g_root.c_str());
    plat_prepare_root();
    plat_mkdir("/mnt/net1", 0777);
    plat_mkdir("/mnt/net2", 0777);
    plat_mkdir("/mnt/net2/usb", 0777);
    int fd = plat_open("/mnt/net2/usb/12345.mpg", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); i++) block[i] = (char)(i * 131);
    for (size_t done = 0; done < SONG_BYTES; done += block.size())
        if (write(fd, block.data(), block.size()) != (ssize_t)block.size()) abort();
    close(fd);
}

struct Progress {
    std::mutex lock;
    uint64_t copied = 0;
    int blocks = 0;
} g_progress;

void report(void* ctx, uint64_t bytes, int blocks) {
    auto* p = static_cast<Progress*>(ctx);
    std::lock_guard<std::mutex> hold(p->lock);
    p->copied += bytes;
    p->blocks += blocks;
}

void batch_copy() {
    char tmp[256], dst[256];
    if (batch_temp_file(1, tmp) != 0 || batch_song_destination(1, "00012345", 2, dst) != 0) abort();
    if (batch_copy_to_temp("/mnt/net2/usb/12345.mpg", tmp, nullptr, report, &g_progress) != BATCH_COPY_OK) abort();
    if (plat_rename(tmp, dst) != 0) abort();
}

// The floor: 16 KB blocks read and written, nothing else.
void plain_copy() {
    int in = plat_open("/mnt/net2/usb/12345.mpg", O_RDONLY);
    int out = plat_open("/mnt/net1/plain.mpg", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static char block[16384];
    ssize_t n;
    while ((n = read(in, block, sizeof block)) > 0)
        if (write(out, block, (size_t)n) != n) abort();
    close(in);
    close(out);
}

// Before each timed copy, untimed: both destinations go (a new song lands on a free name, as
// the floor's copy does) and every written page reaches the disk, so that neither copy pays for
// the writing the other one left behind.
void fresh_start() {
    plat_unlink("/mnt/net1/plain.mpg");
    plat_unlink("/mnt/net1/song/1/23/12345.mpg");
    sync();
}

void BM_BatchAddOneSong(benchmark::State& state) {
    make_root();
    in_turn(state, plain_copy, {{"batch_add", batch_copy}}, fresh_start);
}
BENCHMARK(BM_BatchAddOneSong)->Iterations(9)->UseRealTime();

struct RemoveRoot {
    ~RemoveRoot() {
        std::error_code ec;
        if (!g_root.empty()) std::filesystem::remove_all(g_root, ec);
    }
} g_remove_root;
}  // namespace
