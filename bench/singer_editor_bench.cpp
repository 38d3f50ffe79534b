// Loading the setup singer editor's table from a 19 000-record singer file in which 500
// records repeat an earlier number and 500 an earlier name, against a plain read of the same
// file's bytes measured in turn. Goal: a load under 2 s on the CI machine (load_us).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/singer_editor.h"
#include "bench_files.h"
#include "bench_in_turn.h"
#include "bench_text_root.h"

namespace {
constexpr const char* kFile = "/mnt/vod_tolm/singer_vexo.txt";

std::string record(const char* sno, const char* name) {
    char r[18];
    snprintf(r, sizeof r, "%.4s%-10.10s%c\r\n", sno, name, name[0]);
    return std::string(r, 17);
}

struct Machine {
    std::string root = bench_text_root({});
    Machine() {
        Create_Surface();
        Change_Message();  // the active text tables
        FILE* f = plat_fopen("/tmp/mount_count", "wb");
        fputs("1", f);
        fclose(f);
        const char heads[] = "0123456789rstuvwxyz";
        std::string file;
        for (int i = 0; i < TVSETUP_SINGER_MAX; i++) {
            char no[16], name[24];
            int n = i;
            if (i % 38 == 37 && i < 500 * 38) n = i - 1;  // 500 repeated numbers
            snprintf(no, sizeof no, "%c%03d", heads[n / 1000], n % 1000);
            int m = i;
            if (i % 38 == 18 && i < 500 * 38) m = i - 1;  // 500 repeated names
            snprintf(name, sizeof name, "S%05d", m);
            file += record(no, name);
        }
        f = plat_fopen(kFile, "wb");
        fwrite(file.data(), 1, file.size(), f);
        fclose(f);
        bench_missing_files("singer_editor_bench");
    }
    ~Machine() { bench_remove_root(root); }
};

Machine& machine() {
    static Machine m;
    return m;
}

void read_floor() {
    static std::vector<char> bytes(TVSETUP_SINGER_MAX * TVSETUP_SINGER_RECORD + 1);
    FILE* f = plat_fopen(kFile, "rb");
    benchmark::DoNotOptimize(fread(bytes.data(), 1, bytes.size(), f));
    fclose(f);
}
}  // namespace

static void BM_SingerEditorLoad(benchmark::State& state) {
    machine();
    in_turn(state, read_floor, {{"load", [] { TVSetupReadSingerTxt(); }}});
    bench_missing_files("BM_SingerEditorLoad");  // the load read a whole file, not a missing one
    state.counters["singers"] = TVSetup_SingerCount;
}
BENCHMARK(BM_SingerEditorLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
