// The cloud side's catalogue work against its floors, measured in turn.
// Goals: the missing-songs list of a 250 000-record sheet against 20 000 local songs (two chunks
// and a merge) within 3x of converting the missing records, sorting them once in memory and
// writing them; a downloaded song placed in a full 200 000-row table within 2x of one memmove of
// the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_in_turn.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/song_data.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "support/test_root.h"
#include "tools/catalogue_gen.h"

namespace {
constexpr int kLocal = 20000;
constexpr int kSheet = 250000;

SONGDATA song(unsigned no, unsigned name) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    char digits[12];
    snprintf(digits, sizeof digits, "%08u", no);
    memcpy(s.SongNo, digits, 8);
    snprintf(digits, sizeof digits, "%07u", name * 2654435761u % 9999991u);
    memcpy(s.SongName, digits, 7);
    s.Language = (char)('1' + name % 6);
    s.SongCnt = (char)('1' + name % 9);
    memcpy(s.LF, "\r\n", 2);
    return s;
}

struct Machine {
    TestRoot root;
    std::vector<SONGDATA> local;
    Machine() {
        NEXUS_MemoryAllocationSettings settings;
        NEXUS_Memory_GetDefaultAllocationSettings(&settings);
        void* p = nullptr;
        NEXUS_Memory_Allocate(SONG_TABLE_ROWS * sizeof(SONGDATA), &settings, &p);
        g_SongData = (SONGDATA*)p;
        CatalogueShape shape;
        shape.data_songs = 0;
        shape.singers = 0;
        make_catalogue(shape);
        std::string sheet;
        sheet.reserve((size_t)kSheet * sizeof(SONGDATA_8));
        for (unsigned i = 0; i < kSheet; i++) {
            SONGDATA_8 w = widen_song(song(20000000 + i, i));
            sheet.append((const char*)&w, sizeof w);
        }
        for (unsigned i = 0; i < kLocal; i++) local.push_back(song(10000000 + i, i));
        root.write("/mnt/vod_tolm/song_server_list.txt", sheet);
    }
    void load_local() {
        memcpy(g_SongData, local.data(), local.size() * sizeof(SONGDATA));
        g_local_song_cnt = kLocal;
        g_CloudCount = 0;
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

// Floor: the missing records converted, sorted once in memory and written.
void convert_sort_write() {
    FILE* in = plat_fopen("/mnt/vod_tolm/song_server_list.txt", "rb");
    std::vector<SONGDATA> rows;
    rows.reserve(kSheet);
    SONGDATA_8 w;
    while (fread(&w, sizeof w, 1, in) == 1) {
        if (search_song_by_sorted_no(g_SongData, kLocal, w.SongNo) >= 0) continue;
        SONGDATA r;
        song_txt_8_2_medium(&r, &w);
        rows.push_back(r);
    }
    fclose(in);
    qsort(rows.data(), rows.size(), sizeof(SONGDATA), cmp_cloud_song);
    if (write_file("/mnt/vod_tolm/floor.txt", rows.data(), (int)(rows.size() * sizeof(SONGDATA))) < 0) std::abort();
}

void missing_list() {
    machine().load_local();
    if (get_cloud_different_song_list_file() != 0) abort();
}

void MissingSongsList(benchmark::State& state) {
    machine().load_local();
    in_turn(state, [] {
        machine().load_local();
        convert_sort_write();
    }, {{"missing_list", missing_list}});
}
BENCHMARK(MissingSongsList)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full table: local songs, then cloud songs up to the last row.
void fill_table() {
    Machine& m = machine();
    m.load_local();
    for (uint32_t i = kLocal; i < SONG_TABLE_ROWS; i++) g_SongData[i] = song(30000000 + i, i);
    g_CloudCount = SONG_TABLE_ROWS - kLocal;
    Get_SongStrokeData();
}

void memmove_rows() { memmove(&g_SongData[1], &g_SongData[0], (SONG_TABLE_ROWS - 1) * sizeof(SONGDATA)); }

unsigned next_no = 40000000;
void place_song() {
    // Sorts before every local row of its part: the whole table moves.
    SONGDATA s = song(next_no++, 0);
    memset(s.SongName, ' ', sizeof s.SongName);
    s.SongCnt = '0';
    s.Language = '1';
    cloud_song_place(s);
}

void PlaceDownloadedSong(benchmark::State& state) {
    fill_table();
    in_turn(state, memmove_rows, {{"place", place_song}});
}
BENCHMARK(PlaceDownloadedSong)->Iterations(40)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
