// Building the TV menus' song and singer lists over a generated catalogue of 200 000 local songs
// and 19 000 file singers (generated into a machine root in memory on first use, nothing kept).
// Each build is one pass over the whole song or singer table; beside it the floor: one plain
// pass over the same table that looks at one byte of every record.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/catalogue/catalogue.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "tools/catalogue_gen.h"
#include "bench_machine.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/tv_menu.h"

namespace {
struct Machine {
    BenchRoot root;
    Machine() {
        const char* parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        CatalogueShape shape;
        shape.data_songs = 80000;
        shape.drive_songs = {80000, 40000};
        shape.singers = 15000;
        shape.drive_singers = {4000};
        root.dir = bench_make_machine(parent, shape);
        Open_Song();
        Open_Singer();
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

// One look at one byte of every song record: the floor of any pass over the table.
int plain_pass(void) {
    int n = 0;
    for (uint32_t i = 0; i < g_local_song_cnt; i++) n += g_SongData[i].Language == '1';
    return n;
}

int plain_singer_pass(void) {
    int n = 0;
    for (uint32_t i = 0; i < g_TotalSinger; i++) n += g_SingerData[i].sno[0] == '1';
    return n;
}

double best_ms(int rounds, void (*work)(void)) {
    double best = 1e9;
    for (int i = 0; i < rounds; i++) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The builds, each as its menu calls it.
void initials(void) {
    TVMenu = 21;
    SongAPage = 0;
    strcpy(TV_SpellInput, "AB");
    Make_SongList(2, '0');
}
void strokes(void) {
    TVMenu = 23;
    SongAPage = 0;
    strcpy(TV_SpellInput, to_gbk("一丿").c_str());
    Make_SongList(2, '0');
}
void singers_songs(void) {
    TVMenu = 18;
    SongAPage = 0;
    memcpy(NSinger, g_SongData[g_local_song_cnt / 2].Singer, 10);
    NSinger[10] = 0;
    Make_SongList(1, '0');
}
void language_word_count(void) {
    TVMenu = 31;
    SongAPage = 0;
    NLanguage = '1';
    Make_SongList(3, '4');
}
// Page 17 of the open Mandarin list: window 1 is loaded.
void rescan_page_17(void) {
    TVMenu = 310;
    SongAPage = 1;
    NLanguage = '1';
    Make_SongList(3, '0');
}
void singers_by_letters(void) {
    TVMenu = 21;
    SingerAPage = 0;
    strcpy(TV_SpellInput, "AB");
    Make_SingerListSpare();
}

void BM_TvList(benchmark::State& state) {
    static void (*const builds[])(void) = {initials, strokes, singers_songs, language_word_count, rescan_page_17,
                                           singers_by_letters};
    static const char* const names[] = {"initials AB", "strokes 13", "a singer's songs", "Mandarin, 4 words",
                                        "rescan for page 17", "singers by AB"};
    machine();
    void (*build)(void) = builds[state.range(0)];
    for (auto _ : state) build();
    const double build_ms = best_ms(20, build);
    const bool singers = state.range(0) == 5;
    const double floor_ms = singers ? best_ms(20, [] { benchmark::DoNotOptimize(plain_singer_pass()); })
                                    : best_ms(20, [] { benchmark::DoNotOptimize(plain_pass()); });
    state.SetLabel(names[state.range(0)]);
    state.counters["rows"] = singers ? g_TotalSinger : g_local_song_cnt;
    state.counters["found"] = singers ? SingerListCount : SongListCount;
    state.counters["best_ms"] = build_ms;
    state.counters["floor_ms"] = floor_ms;
    state.counters["x_floor"] = build_ms / floor_ms;
}
BENCHMARK(BM_TvList)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
}  // namespace
