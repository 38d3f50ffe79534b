// The search panel of the 3-D song page: a pinyin key over a full catalogue (the list rebuilt,
// the masks computed, page 0 set; nothing drawn) against one plain pass comparing the typed
// initials of every record (goal: within 4x), and the panel's 26 greyed letter keys against the
// same blends made directly (goal: within 2x). Each is timed in turn with its floor.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/catalogue/catalogue.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "vexo_vga/3d_ui/search/list_queries.h"
#include "vexo_vga/3d_ui/search/search_layouts.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "bench_in_turn.h"

namespace {
constexpr int SONGS = 200000;

struct Catalogue {
    std::vector<SONGDATA> songs = std::vector<SONGDATA>(SONGS);
    Catalogue() {
        std::mt19937 rng(11);
        for (SONGDATA& r : songs) {
            memset(&r, ' ', sizeof r);
            memcpy(r.SongNo, "10000000", 8);
            r.Language = '1';
            r.SongCnt = (char)('1' + rng() % 9);
            for (int k = 0; k < 4; k++) r.SongWord[k] = (char)('A' + rng() % 26);
        }
        g_SongData = songs.data();
        g_local_song_cnt = SONGS;
        g_CloudCount = 0;
    }
};
Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

int g_found;

// The typed initials "ab" against the start of every record's initials.
void floor_initials() {
    int n = 0;
    for (const SONGDATA& r : catalogue().songs)
        n += (r.SongWord[0] | 0x20) == 'a' && (r.SongWord[1] | 0x20) == 'b';
    benchmark::DoNotOptimize(g_found = n);
}

void BM_PinyinKeyOverTheSongPage(benchmark::State& state) {
    catalogue();
    VEXO_CUR_INIT_PROC = VGA_3th_return_song;
    song.opt_select = 9;  // all songs
    g_vga_navigation_flag = 2;
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    strcpy(g_VGA_Spare_Input, "ab");
    in_turn(state, floor_initials, {{"key", [] { VGA_Make_SongList_3th_proc(0); }}});
    state.counters["listed"] = VGA_SongListCount;
}
BENCHMARK(BM_PinyinKeyOverTheSongPage)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The pinyin panel's pictures made directly (no pack), every letter greyed.
struct Panel {
    Panel() {
        plat_clock_set_manual(true);
        Create_Surface();
        const SearchLayout& l = search_layout(0);
        search.cur_index = 0;
        search.cur_total = l.rows;
        for (int k = 0; k < l.rows; k++) {
            const LayoutRect& r = l.rect[k];
            search.icon_d[k] = search.icon_c[k] = Rect{r.x, r.y, r.w, r.h};
            search.icon_buf[k] = pack_surface(r.w, r.h);
            auto* px = static_cast<uint32_t*>(search.icon_buf[k].mem.buffer);
            for (size_t i = 0; i < (size_t)r.w * r.h; i++) px[i] = 0x80404040u + (uint32_t)i;
            NEXUS_Surface_Flush(search.icon_buf[k].surface);
        }
        g_spare_mask_bit = 0;
    }
    ~Panel() {
        for (Surface& s : search.icon_buf) pack_free(&s);
        close_bringup();
        plat_clock_set_manual(false);
    }
};

void grey_direct() {
    const Rect& p = search.icon_d[0];
    for (int k = 4; k < 30; k++) {
        const Rect& r = search.icon_d[k];
        vga_blend(&search.icon_buf[k].surface, 0, 0, r.w, r.h, &g_surface_tbuf, p.x + r.x, p.y + r.y, r.w, r.h, true);
    }
}

void BM_GreyLetterKeys(benchmark::State& state) {
    Panel panel;
    in_turn(state, grey_direct, {{"panel", show_mask_search_icon}});
}
BENCHMARK(BM_GreyLetterKeys)->Unit(benchmark::kMicrosecond)->Iterations(200);
}  // namespace
