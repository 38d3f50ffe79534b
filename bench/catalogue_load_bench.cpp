// Loading a full catalogue: 200 000 songs (the data directory, two song drives and the cloud
// block) and 19 000 file singers, generated into a machine root on first use (nothing of it
// is kept). One load is
// what start-up and every reload do: the local block, the cloud block with its new-song marks
// and tablet file, then the singers with their tablet files and the stroke index. Beside it,
// the time to read the same files' bytes into memory, the ratio of the two and the peak RSS.
// The first load is timed twice: on a machine's first boot (counter first_boot_ms, no tablet
// files yet) and on a later boot, which finds the tablet files of the boot before (first_ms).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/song_data.h"
#include "platform/nexus_platform.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "tools/catalogue_gen.h"
#include "bench_machine.h"

namespace {
// The files one load reads.
const char* const kReadFiles[] = {
    "/mnt/vod_tolm/song_vexo.txt",          "/mnt/vod_tolm/song_vexo_8.txt",
    "/mnt/net2/vod_tolm/song_vexo.txt",     "/mnt/net2/vod_tolm/song_vexo_8.txt",
    "/mnt/net3/vod_tolm/song_vexo.txt",     "/mnt/net3/vod_tolm/song_vexo_8.txt",
    "/mnt/vod_tolm/song_vexo_diff_app.txt", "/mnt/vod_tolm/newsong_server.txt",
    "/mnt/vod_tolm/singer_vexo.txt",        "/mnt/net2/vod_tolm/singer_vexo.txt",
    "/mnt/vod_tolm/font/sdic.dat",
};

// The machine: generated once per process, tables allocated as start-up does.
struct Machine {
    BenchRoot root;
    Machine() {
        // The root lies in memory (tmpfs) unless KVOD_BENCH_DIR names another parent: then the
        // figures include the disk's flush of the tablet files each load writes.
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        CatalogueShape shape;
        shape.data_songs = 60000;
        shape.drive_songs = {80000, 40000};
        shape.cloud_songs = 20000;
        shape.server_new_songs = 500;
        shape.singers = 15000;
        shape.drive_singers = {4000};
        shape.song_only_singers = 1500;
        root.dir = bench_make_machine(parent, shape);
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

void load_catalogue() {
    Open_Song();
    read_cloud_song_list();
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    Open_Singer();
}

size_t read_bytes(std::vector<char>& buffer) {
    size_t total = 0;
    for (const char* path : kReadFiles) {
        FILE* f = plat_fopen(path, "rb");
        if (f == nullptr) continue;
        size_t n;
        while ((n = fread(buffer.data() + total, 1, buffer.size() - total, f)) > 0) total += n;
        fclose(f);
    }
    return total;
}

double best_read_ms() {
    std::vector<char> buffer(64u << 20);
    double best = 1e9;
    for (int i = 0; i < 10; i++) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read_bytes(buffer));
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

double peak_rss_mb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

// The first load of a machine that has never loaded its catalogue (its tablet files are not
// there yet), in a child process that starts as this one stands: milliseconds, or -1.
double first_load_of_a_first_boot() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        auto t0 = std::chrono::steady_clock::now();
        load_catalogue();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        _exit(write(fds[1], &ms, sizeof ms) == (ssize_t)sizeof ms ? 0 : 1);
    }
    close(fds[1]);
    double ms = -1;
    if (child < 0 || read(fds[0], &ms, sizeof ms) != (ssize_t)sizeof ms) ms = -1;
    close(fds[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return status == 0 ? ms : -1;
}

void BM_LoadCatalogue(benchmark::State& state) {
    const double start_rss = peak_rss_mb();  // the process before the tables exist
    machine();
    // A machine's first boot writes the tablet files; every later boot finds those of the boot
    // before it. Both first loads are timed, each in a process whose tables are new.
    const double first_boot = first_load_of_a_first_boot();
    // The first load touches the new tables' pages for the first time (the wait for a second
    // drive costs nothing under the manual clock); it is shown apart.
    struct rusage ru0, ru1;
    getrusage(RUSAGE_SELF, &ru0);
    auto first0 = std::chrono::steady_clock::now();
    load_catalogue();
    const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first0).count();
    getrusage(RUSAGE_SELF, &ru1);
    auto ms_between = [](const timeval& a, const timeval& b) { return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_usec - a.tv_usec) / 1e3; };
    // Processor time of that first load: its own work, and the kernel's (mostly the first touch
    // of the new tables' pages).
    state.counters["first_user_ms"] = ms_between(ru0.ru_utime, ru1.ru_utime);
    state.counters["first_sys_ms"] = ms_between(ru0.ru_stime, ru1.ru_stime);
    double best = 1e9;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        load_catalogue();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Peak before the byte reading below, which holds every file at once.
    state.counters["peak_rss_MB"] = peak_rss_mb();
    state.counters["start_rss_MB"] = start_rss;
    const double read_ms = best_read_ms();
    state.counters["songs"] = g_local_song_cnt + g_CloudCount;
    state.counters["singers"] = g_TotalSinger;
    state.counters["first_ms"] = first;
    state.counters["best_ms"] = best;
    state.counters["read_ms"] = read_ms;
    state.counters["x_read"] = best / read_ms;
    state.counters["first_x_read"] = first / read_ms;
    state.counters["first_boot_ms"] = first_boot;
    state.counters["first_boot_x_read"] = first_boot / read_ms;
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);

// The stages of one load, each on the tables the stages before it left.
void BM_LoadStage(benchmark::State& state) {
    machine();
    load_catalogue();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: Open_Song(); break;
        case 1: read_cloud_song_list(); break;
        case 2: mark_server_new_song(); write_pad_cloud_new_song_file_from_mem(); break;
        case 3: Open_Singer(); break;
        case 4: Get_SongStrokeData(); break;
        }
    }
}
BENCHMARK(BM_LoadStage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ReadCatalogueBytes(benchmark::State& state) {
    machine();
    std::vector<char> buffer(64u << 20);
    size_t bytes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bytes = read_bytes(buffer));
    state.counters["MB"] = (double)bytes / 1e6;
}
BENCHMARK(BM_ReadCatalogueBytes)->Unit(benchmark::kMillisecond);
}  // namespace
