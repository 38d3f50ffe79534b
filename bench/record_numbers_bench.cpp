// Automatic recording numbers against their floor, measured in turn.
// Goal: numbers for 300 chosen entries over a 200 000-song catalogue in which "00500000" to
// "00529999" are taken, within 2x of one linear pass over the catalogue.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_in_turn.h"
#include "core/catalogue/song_data.h"
#include "library/add_song.h"
#include "library/record/record_list.h"

namespace {
constexpr int kSongs = 200000, kTaken = 30000, kChosen = 300;

SONGDATA song(unsigned no) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    char digits[12];
    snprintf(digits, sizeof digits, "%08u", no);
    memcpy(s.SongNo, digits, 8);
    memcpy(s.LF, "\r\n", 2);
    return s;
}

std::vector<SONGDATA>& catalogue() {
    static std::vector<SONGDATA> songs = [] {
        std::vector<SONGDATA> v;
        v.reserve(kSongs);
        for (unsigned i = 0; i < kSongs - kTaken; i++) v.push_back(song(10000000 + i));
        for (unsigned i = 0; i < kTaken; i++) v.push_back(song(500000 + i));
        return v;
    }();
    return songs;
}

// Floor: one pass over the catalogue, a number it does not hold.
void one_pass() {
    if (search_song_by_no(g_SongData, (int)g_local_song_cnt, "00599999") >= 0) abort();
}

void numbers() { MTCopy_Get_SongNo(); }

void AutomaticNumbers(benchmark::State& state) {
    g_SongData = catalogue().data();
    g_local_song_cnt = kSongs;
    memset(COPYDATA, 0, sizeof COPYDATA);
    copy_icount = kChosen - 1;
    for (int i = 0; i < kChosen; i++) COPYDATA[i].LF[0] = 'A';
    in_turn(state, one_pass, {{"numbers", numbers}});
    if (memcmp(COPYDATA[kChosen - 1].SongNo, "00530299", 8) != 0) state.SkipWithError("wrong numbers");
    g_SongData = nullptr;
    g_local_song_cnt = 0;
}
BENCHMARK(AutomaticNumbers)->Iterations(40)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
