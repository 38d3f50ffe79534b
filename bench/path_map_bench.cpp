// Every file access of the machine maps its path under the machine root first.
#include <benchmark/benchmark.h>
#include <climits>

#include "platform/host/plat_fs.h"

static void BM_MapSongPath(benchmark::State& state) {
    plat_set_root("/tmp/kvod-bench-root");
    char out[PATH_MAX];
    for (auto _ : state) {
        plat_map_path("/mnt/net1/song/12/34/56/12345678.mpg", out, sizeof out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_MapSongPath);
