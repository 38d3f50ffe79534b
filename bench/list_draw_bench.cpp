// Paging the classic song and singer lists against floors measured in the same run: nine rows
// written and published once (song list), eight picture files read, eight tiles blended and
// one publication (singer list). Goals: Show_SongList(2) within 2.5x of its floor, (0) within
// 4x; Show_SingerList(2) within 2x of its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "platform/host/plat_fs.h"
#include "support/bringup.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"
#include "bench_files.h"
#include "bench_in_turn.h"
#include "bench_text_root.h"
#include "vexo_vga/frame/vga_text.h"

namespace {
// Times the classic song and singer lists and, for each, a floor that does only the file reads,
// drawing and publication a page needs. One shared Machine supplies the text root, surfaces,
// records and picture files; each benchmark obtains it before its loop, so the setup is not timed.
// The list benchmarks also call mode 0 once before timing. The last two benchmarks hand the list
// calls and the floor to in_turn, so both are measured within one run.
const std::vector<uint32_t> CODES = {0xD4C2, 0xC1C1, 0xB4FA, 0xB1ED, 0xCED2, 0xB5C4, 0xD0C4, 0xB8E8, 0xC7FA};

void list_page(void) {}

// The surfaces of the classic skin, a 90-song list and a 80-singer list with pictures.
struct Machine {
    std::string root = bench_text_root(CODES);
    std::vector<SONGDATA> songs;
    std::vector<SINGERDATA> singers;

    Machine() {
        bench_place_skin(root);
        for (int i = 0; i < 4; i++) VGA_BG[i] = (unsigned char)(i + 1);
        g_SetupData.VGA_BG = 0;
        Create_Surface();
        for (void (*create)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_1st_ui_furface,
                                    Vexo_Create_Song_List_Surface, Vexo_Create_Singer_List_Surface,
                                    Vexo_Create_Show_Page_Surface})
            create(0);
        VEXO_CUR_PROC = list_page;
        std::string name;
        // Each code is split high byte first, so 0xD4C2 gives D4 C2. Nine codes make the 18 bytes
        // copied into SongName below; a shorter CODES would make that copy read past the name's
        // text.
        for (uint32_t k : CODES) name += {(char)(k >> 8), (char)(k & 0xFF)};
        songs.resize(90);
        for (size_t k = 0; k < songs.size(); k++) {
            // Records are padded with spaces and carry no terminators, so readers have to bound
            // each field by length.
            memset(&songs[k], ' ', sizeof(SONGDATA));
            memcpy(songs[k].SongName, name.data(), 18);
            memcpy(songs[k].Singer, "Singer AB", 9);
            // Result k names record k, so the list shows all the songs in their stored order.
            search_song_result[k] = (uint32_t)k;
        }
        // The globals borrow the vectors' storage, so songs and singers must not be resized once
        // these pointers are set.
        g_SongBuffer = songs.data();
        VGA_SongListCount = (int)songs.size();
        // 90 songs at nine rows a page make 10 pages; the 80 singers below, at eight tiles a page,
        // make 10 as well.
        VGA_SongTPage = 10;
        plat_mkdir("/mnt/vod_tolm/vexo");
        plat_mkdir("/mnt/vod_tolm/vexo/singer");
        // A picture file is 132 * 154 * 4 = 81,312 bytes of bare pixels without a header.
        const std::string picture(132 * 154 * 4, '\x7F');
        singers.resize(80);
        for (size_t k = 0; k < singers.size(); k++) {
            memset(&singers[k], ' ', sizeof(SINGERDATA));
            char no[24];
            // The same four digits serve as singer number and file name: singer 7 has sno 0007 and
            // the file 0007.pcx. The copy into sno leaves out the terminator.
            snprintf(no, sizeof no, "%04zu", k);
            memcpy(singers[k].sno, no, 4);
            memcpy(singers[k].sname, "Singer", 6);
            search_singer_result[k] = (uint32_t)k;
            FILE* f = plat_fopen((std::string("/mnt/vod_tolm/vexo/singer/") + no + ".pcx").c_str(), "wb");
            fwrite(picture.data(), 1, picture.size(), f);
            fclose(f);
        }
        g_SingerData = singers.data();
        VGA_SingerListCount = (int)singers.size();
        VGA_SingerTPage = 10;
        g_basic_setting.SingerPixFlag = '1';
        // Keeps the pointer outside the singer list's area, which spans x 70 to 813 and y 130 to
        // 517.
        g_cur_mousex = 1200;
        g_cur_mousey = 40;
        bench_missing_files("list_draw_bench");
    }
    ~Machine() { bench_remove_root(root); }
};

Machine& machine() {
    // Built on the first call and kept until the program exits, so list state left by one
    // benchmark is still there for the next.
    static Machine m;
    return m;
}

// Nine rows written and published once, with the font hold that Show_SongList's paint takes.
void song_list_floor() {
    VgaFontHold hold;
    const SONGDATA& s = machine().songs[0];
    char text[40];
    // The precisions stop the reads inside fields that have no terminator. At most 20 + 1 + 10
    // characters result, which fits the 40-byte buffer.
    snprintf(text, sizeof text, "%.20s %.10s", s.SongName, s.Singer);
    Rect rows[9];
    for (int i = 0; i < 9; i++) rows[i] = Rect{VGA_SongListP[i][0], VGA_SongListP[i][1], 512, 32};
    for (int i = 0; i < 9; i++) list_draw::write_row_text(&g_song_list[1], i, text, false);
    list_draw::publish(rows, 9);
}

// Eight picture files read, eight tiles blended, one publication.
void singer_list_floor() {
    // Static, so only the first call pays for the allocation.
    static std::vector<char> buffer(132 * 154 * 4);
    for (int i = 0; i < 8; i++) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/singer/%04d.pcx", i);
        FILE* f = plat_fopen(path, "rb");
        benchmark::DoNotOptimize(fread(buffer.data(), 1, buffer.size(), f));
        fclose(f);
        // The bytes just read are not drawn: each round blends the same surfaces at the same
        // place, since only the cost matters here.
        list_draw::blend(&g_singer_slide_area[0].surface, 0, 0, 132, 178, &g_singer_slide_area[3].surface, 0, 0,
                         &g_slide_area[0].surface, 0, 0, 132, 178);
    }
    const Rect area{70, 130, 744, 388};
    list_draw::publish(&area, 1);
}

}  // namespace

static void BM_SongListFloor(benchmark::State& state) {
    machine();
    for (auto _ : state) song_list_floor();
}
BENCHMARK(BM_SongListFloor)->Unit(benchmark::kMicrosecond);

static void BM_ShowSongList(benchmark::State& state) {
    machine();
    // Builds the list once outside the timing, so that mode 2 starts from a list already shown.
    Show_SongList(0);
    for (auto _ : state) Show_SongList((int)state.range(0));
}
BENCHMARK(BM_ShowSongList)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

static void BM_SingerListFloor(benchmark::State& state) {
    machine();
    for (auto _ : state) singer_list_floor();
}
BENCHMARK(BM_SingerListFloor)->Unit(benchmark::kMicrosecond);

static void BM_ShowSingerList(benchmark::State& state) {
    machine();
    Show_SingerList(0);
    for (auto _ : state) Show_SingerList(2);
}
BENCHMARK(BM_ShowSingerList)->Unit(benchmark::kMicrosecond);

// The goals as ratios measured in turn with their floors (see in_turn).
static void BM_SongListAgainstFloor(benchmark::State& state) {
    machine();
    Show_SongList(0);
    // Mode 2 is reported as "turn" and mode 0 as "build", each set against the same nine-row
    // floor.
    in_turn(state, song_list_floor, {{"turn", [] { Show_SongList(2); }}, {"build", [] { Show_SongList(0); }}});
    bench_missing_files("BM_SongListAgainstFloor");
}
BENCHMARK(BM_SongListAgainstFloor)->Unit(benchmark::kMicrosecond)->Iterations(300);

static void BM_SingerListAgainstFloor(benchmark::State& state) {
    machine();
    Show_SingerList(0);
    // Only mode 2 is measured here, as the singer list has no goal for mode 0.
    in_turn(state, singer_list_floor, {{"turn", [] { Show_SingerList(2); }}});
    bench_missing_files("BM_SingerListAgainstFloor");
}
BENCHMARK(BM_SingerListAgainstFloor)->Unit(benchmark::kMicrosecond)->Iterations(300);
