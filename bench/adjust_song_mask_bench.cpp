// The touch volume tab's keypad greying over 200 000 local songs, with the worst prefix (one
// that few numbers continue, so the scan never stops early), against the floor: one plain pass
// comparing the typed prefix of every record, measured in turn. Goal: mask_x at most 1.2.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench_in_turn.h"
#include "bench_machine.h"
#include "core/setup.h"
#include "vexo_vga/setup/adjust_song_tab.h"

namespace {
struct Machine {
    BenchRoot root;
    std::string prefix;
    Machine() {
        const char* parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        CatalogueShape shape;
        shape.data_songs = 200000;
        shape.singers = 20;
        root.dir = bench_make_machine(parent, shape);
        Open_Song();
        // The first seven digits of the last song: a handful of numbers continue it.
        prefix.assign(g_SongData[g_local_song_cnt - 1].SongNo, 7);
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

void floor_pass() {
    const std::string& p = machine().prefix;
    int same = 0;
    for (uint32_t i = 0; i < g_local_song_cnt; i++) same += memcmp(g_SongData[i].SongNo, p.data(), p.size()) == 0;
    benchmark::DoNotOptimize(same);
}

void mask_pass() {
    char mask[10];
    get_song_no_mask(g_SongData, g_local_song_cnt, machine().prefix.c_str(), mask);
    benchmark::DoNotOptimize(mask);
}
}  // namespace

static void BM_SongNoMaskWorstPrefix(benchmark::State& state) {
    machine();
    in_turn(state, floor_pass, {{"mask", mask_pass}});
    state.counters["songs"] = g_local_song_cnt;
}
BENCHMARK(BM_SongNoMaskWorstPrefix)->Unit(benchmark::kMillisecond)->Iterations(50);
