// The number sort and the 173 -> 68 narrowing over a full catalogue of 200 000 songs.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/catalogue/song_data.h"

namespace {
// Times two catalogue operations, each over the same number of records. Both fill their records
// with spaces and eight-digit song numbers before the timed loop, so setup stays out of the
// figures. The sort gets its input restored each round, while the narrowing rewrites one output
// table.
constexpr int SONGS = 200000;

// Song numbers in a scrambled order, one in eight a repeat of another.
std::vector<SONGDATA> scrambled_catalogue() {
    std::vector<SONGDATA> table(SONGS);
    for (int i = 0; i < SONGS; i++) {
        memset(&table[i], ' ', sizeof(SONGDATA));
        // The multiplier shares no factor with 30000000, so distinct rows get distinct numbers
        // here; row 1 gets 14435761. The 64-bit product cannot overflow at this size.
        unsigned no = (unsigned)(((uint64_t)i * 2654435761u) % 30000000u);
        // Row 7 takes row 4's number, 27743044.
        if (i % 8 == 7) no = (unsigned)(((uint64_t)(i - 3) * 2654435761u) % 30000000u);
        char digits[16];
        snprintf(digits, sizeof digits, "%08u", no);
        memcpy(table[i].SongNo, digits, 8);
    }
    return table;
}

void BM_SortSongNoWithRepeats(benchmark::State& state) {
    const std::vector<SONGDATA> source = scrambled_catalogue();
    std::vector<SONGDATA> work(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the scrambled order, untimed; otherwise later rounds would start from the
        // previous round's result.
        work = source;
        state.ResumeTiming();
        benchmark::DoNotOptimize(sort_song_no(work.data(), SONGS, sizeof(SONGDATA), 8, 0));
    }
}
BENCHMARK(BM_SortSongNoWithRepeats)->Unit(benchmark::kMillisecond);

void BM_NarrowLongRecords(benchmark::State& state) {
    std::vector<SONGDATA_8> wide(SONGS);
    for (int i = 0; i < SONGS; i++) {
        memset(&wide[i], ' ', sizeof(SONGDATA_8));
        char digits[16];
        snprintf(digits, sizeof digits, "%08d", i);
        memcpy(wide[i].SongNo, digits, 8);
        static const char name[] = "\xC4\xE3\xBA\xC3 Song name/Other name";
        static const char singer[] = "Singer One&Singer Two";
        // Leaves out the terminating NUL, so the space padding follows the text directly.
        memcpy(wide[i].SongName, name, sizeof name - 1);
        memcpy(wide[i].Singer, singer, sizeof singer - 1);
    }
    std::vector<SONGDATA> narrow(SONGS);
    for (auto _ : state) {
        for (int i = 0; i < SONGS; i++) song_txt_8_2_medium(&narrow[i], &wide[i]);
        benchmark::DoNotOptimize(narrow.data());
    }
}
BENCHMARK(BM_NarrowLongRecords)->Unit(benchmark::kMillisecond);
}  // namespace
