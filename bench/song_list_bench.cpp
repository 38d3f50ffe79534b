// The touch screen's list builders over a full catalogue (200 000 songs, 25 000 singers), each
// timed in turn with its floor, one plain pass over the same records comparing the bytes the
// search reads, so that both meet the same load of a shared host.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vexo_vga.h"
#include "bench_in_turn.h"

namespace {
constexpr int SONGS = 200000;
constexpr int SINGERS = 25000;

struct Catalogue {
    std::vector<SONGDATA> songs = std::vector<SONGDATA>(SONGS);
    std::vector<SINGERDATA> singers = std::vector<SINGERDATA>(SINGERS);

    Catalogue() {
        std::mt19937 rng(7);
        auto letter = [&] { return (char)('A' + rng() % 26); };
        // Level-one GBK characters: lead B0..D7, trail A1..FE.
        auto hanzi = [&](char* out) {
            out[0] = (char)(0xB0 + rng() % 40);
            out[1] = (char)(0xA1 + rng() % 94);
        };
        for (SINGERDATA& s : singers) {
            memset(&s, ' ', sizeof s);
            s.sno[0] = (char)('1' + rng() % 9);
            for (int k = 0; k < 6; k += 2) hanzi(s.sname + k);
            for (int k = 0; k < 3; k++) s.spare[k] = letter();
        }
        size_t i = 0;
        for (SONGDATA& r : songs) {
            memset(&r, ' ', sizeof r);
            memcpy(r.SongNo, "10000000", 8);
            r.Language = '1';
            r.SongCnt = (char)('1' + rng() % 9);
            for (int k = 0; k < 8; k += 2) hanzi(r.SongName + k);
            memcpy(r.Singer, singers[rng() % SINGERS].sname, 10);
            for (int k = 0; k < 4; k++) r.SongWord[k] = letter();
            // Eight songs in ten are dance songs; singers of every class.
            r.Dance = "12345678  "[i % 10];
            r.Country = (char)('1' + i % 9);
            i++;
        }
        g_SongData = songs.data();
        g_local_song_cnt = SONGS;
        g_CloudCount = 0;
        g_SingerData = singers.data();
        g_TotalSinger = SINGERS;
    }
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

void type(int method, const char* text, const char* strokes = "") {
    g_vga_navigation_flag = method;
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    strcpy(g_VGA_Spare_Input, text);
    memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
    strcpy(g_VGA_Bihua_Input, strokes);
}

int g_found;  // what a floor found, kept so that its pass is not optimised away

// Floors: one plain pass over the records the build walks, comparing the bytes it reads.
void floor_song_word_two_bytes() {
    int n = 0;
    for (const SONGDATA& r : catalogue().songs) n += r.SongWord[0] == 'A' && r.SongWord[1] == 'B';
    benchmark::DoNotOptimize(g_found = n);
}

// The first three characters of every name and their first-stroke classes (g_stroke), as the
// stroke search reads them.
void floor_three_strokes() {
    const char want[3] = {'1', '3', '1'};
    int n = 0;
    for (const SONGDATA& r : catalogue().songs) {
        unsigned miss = 0;
        for (int k = 0; k < 3; k++) {
            uint16_t ch;
            memcpy(&ch, r.SongName + 2 * k, 2);
            miss |= ((ch & 0x80u) ^ 0x80u) | (unsigned)(g_stroke[ch] ^ (unsigned char)want[k]);
        }
        n += miss == 0;
    }
    benchmark::DoNotOptimize(g_found = n);
}

void floor_dance_and_song_word() {
    int n = 0;
    for (const SONGDATA& r : catalogue().songs)
        n += r.Dance >= '1' && r.Dance <= '8' && r.SongWord[0] == 'A' && r.SongWord[1] == 'B';
    benchmark::DoNotOptimize(g_found = n);
}

void floor_singer_ten_bytes() {
    const char* wanted = catalogue().singers[12345].sname;
    int n = 0;
    for (const SONGDATA& r : catalogue().songs) n += memcmp(r.Singer, wanted, 10) == 0;
    benchmark::DoNotOptimize(g_found = n);
}

void floor_singer_initials() {
    int n = 0;
    for (const SINGERDATA& s : catalogue().singers) n += s.spare[0] == 'A' && s.spare[1] == 'B';
    benchmark::DoNotOptimize(g_found = n);
}

// Each build and its floor in turn (counters floor_us, build_us, build_x), and what it listed.
void BM_SongListLettersAb(benchmark::State& state) {
    catalogue();
    type(2, "ab");
    in_turn(state, floor_song_word_two_bytes, {{"build", [] { VGA_Make_SongList(2, 0); }}});
    state.counters["listed"] = VGA_SongListCount;
}
BENCHMARK(BM_SongListLettersAb)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SongListThreeStrokes(benchmark::State& state) {
    catalogue();
    type(1, "\xD2\xBB\xD2\xBB\xD2\xBB", "131");  // three stroke glyphs typed
    in_turn(state, floor_three_strokes, {{"build", [] { VGA_Make_SongList(2, 0); }}});
    state.counters["listed"] = VGA_SongListCount;
}
BENCHMARK(BM_SongListThreeStrokes)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The dance tab of the 3-D song page, and the women's list, against the same floor.
void BM_DanceTabLettersAb(benchmark::State& state) {
    catalogue();
    type(2, "ab");
    song.opt_select = 7;
    in_turn(state, floor_dance_and_song_word, {{"build", [] { VGA_Make_SongList_3th_Special(5, 0); }}});
    state.counters["listed"] = VGA_SongListCount;
}
BENCHMARK(BM_DanceTabLettersAb)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_WomenThreeStrokes(benchmark::State& state) {
    catalogue();
    type(1, "\xD2\xBB\xD2\xBB\xD2\xBB", "131");
    in_turn(state, floor_dance_and_song_word, {{"build", [] { VGA_Make_SongList_3th_Special_wm(0, 0); }}});
    state.counters["listed"] = VGA_SongListCount;
}
BENCHMARK(BM_WomenThreeStrokes)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SongListOfOneSinger(benchmark::State& state) {
    const Catalogue& c = catalogue();
    memcpy(g_VGA_NSinger, c.singers[12345].sname, 10);
    type(2, "");
    in_turn(state, floor_singer_ten_bytes, {{"build", [] { VGA_Make_SongList(1, 0); }}});
    state.counters["listed"] = VGA_SongListCount;
}
BENCHMARK(BM_SongListOfOneSinger)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SingerListLettersAb(benchmark::State& state) {
    catalogue();
    g_VGA_Current_Singer_Type = '8';
    type(2, "ab");
    in_turn(state, floor_singer_initials, {{"build", [] { VGA_Make_SingerList(0); }}});
    state.counters["listed"] = VGA_SingerListCount;
}
BENCHMARK(BM_SingerListLettersAb)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The combined search's three song slots (current, previous and next page) for "ab", from the
// first page: the previous page is the last, so one walk goes through every song.
void BM_SuperSearchSlotsLettersAb(benchmark::State& state) {
    catalogue();
    type(2, "ab");
    g_SongBuffer = g_SongData;  // as the page sets it before its count
    g_Ssong_TTotal = 0;
    for (int i = 0; i < SONGS; i++) g_Ssong_TTotal += super_search_song_matches(i);
    g_Ssong_TTpage = (g_Ssong_TTotal + Super_page_song - 1) / Super_page_song;
    in_turn(state, floor_song_word_two_bytes, {{"build", [] {
                                                    g_Ssong_CURpage = 0;
                                                    VGA_Make_SongList_supersearch(0);
                                                }}});
    state.counters["listed"] = g_Ssong_TTotal;
}
BENCHMARK(BM_SuperSearchSlotsLettersAb)->Unit(benchmark::kMicrosecond)->Iterations(200);
}  // namespace
