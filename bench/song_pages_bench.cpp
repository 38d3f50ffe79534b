// The 3-D song pages on the generated skin with the fonts of the build, a list of 90 songs with
// names of ten characters, and the manual clock with a picture worker that answers at once:
//  - a page turn, Show_SongList_3th(2), against one get_song_page of the page that enters
//    (goal: within 1.3x): the turn rotates the pointers, shows the page already built and
//    rebuilds only the far neighbour;
//  - the song bar, show_page_bar(1), against its copies, blends, label and four publications
//    made directly (goal: within 2x);
//  - a press on a tile's play-next button, Song_select_proc, against the four blends and the
//    publication of that tile made directly (goal: within 2x);
//  - an order appended to the play list from a page without a flight, Vexo_VGA_Select_Song_3th:
//    lock, copy, counters and backup (goal: under 50 us).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_in_turn.h"
#include "core/boot/platform_init.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_font.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"
#include "gl/render_requests.h"

namespace {
constexpr int kSongs = 90;

// The picture worker answering a song request at the requester's first sleep.
void answer_at_once(uint64_t) {
    if (g_songlist_pic_flag.load() == PIC_SONGS_REQUEST) g_songlist_pic_flag.store(PIC_SONGS_DONE);
}

void idle_page(void) {}

struct SongPages {
    TestRoot root;
    std::vector<SONGDATA> songs;
    Singer_Slide slide{}, page{};

    SongPages() {
        const std::string vexo = root.host("/mnt/vod_tolm/vexo"), font = root.host("/mnt/vod_tolm/font");
        std::filesystem::create_directories(font);
        const std::string cmd = std::string(KVOD_MAKE_SKIN_3D) + " " + vexo + " > /dev/null && " + KVOD_MAKE_FONTS +
                                " " + font + " fnt24chs.txt fnt32chs.txt > /dev/null";
        if (std::system(cmd.c_str()) != 0) abort();
        plat_clock_set_manual(true);
        plat_clock_set_manual_yield(false);
        plat_clock_set_sleep_hook(answer_at_once);
        Create_Surface();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        Open_VGA_FNT();
        g_SetupData.VGA_BG = 2;
        g_SetupData.Language = '0';
        for (void (*load)(int) : {vga_3th_read_song_baseicon, vga_3th_read_vga_del_icon, vga_3th_read_singer_baseicon,
                                  vga_3th_read_scrollbar, vga_3th_songdisp_surface})
            load(0);
        VEXO_CUR_PROC_MOUSE = idle_page;
        VEXO_CUR_INIT_PROC = nullptr;
        render_mode = 0;
        g_cur_mousex = 1240;
        g_cur_mousey = 670;
        // Ten characters of name and five of singer, as the longest tiles have.
        for (int i = 0; i < kSongs; i++) {
            SONGDATA s = test_song_record(i + 1);
            memcpy(s.SongName, "\xB8\xE8\xC7\xFA\xC3\xFB\xB3\xC6\xB2\xE2\xCA\xD4\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4", 20);
            memcpy(s.Singer, "\xB8\xE8\xCA\xD6\xC3\xFB\xD7\xD6\xB2\xE2", 10);
            s.Language = (char)('1' + i % 4);
            songs.push_back(s);
        }
        g_SongBuffer = songs.data();
        for (int i = 0; i < kSongs; i++) search_song_result[i] = (uint32_t)i;
        VGA_SongListCount = kSongs;
        VGA_SongTPage = kSongs / 9;
        VGA_Current_Page = 0;
        Show_SongList_3th(0);
        for (Singer_Slide* s : {&slide, &page}) {
            NEXUS_SurfaceCreateSettings cs;
            NEXUS_Surface_GetCreateSettings(s == &slide ? Slide_buf[0].surface : singer.buf[0].surface, &cs);
            s->surface = vexo_surface_create(cs.width, cs.height);
            NEXUS_Surface_GetMemory(s->surface, &s->mem);
        }
    }
    ~SongPages() {
        NEXUS_Surface_Destroy(slide.surface);
        NEXUS_Surface_Destroy(page.surface);
        plat_clock_set_sleep_hook(nullptr);
        for (void (*release)(int) : {vga_3th_read_song_baseicon, vga_3th_read_vga_del_icon,
                                     vga_3th_read_singer_baseicon, vga_3th_read_scrollbar, vga_3th_songdisp_surface,
                                     Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Mouse_Surface})
            release(1);
        Close_VGA_FNT();
        close_bringup();
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
    }
};

SongPages* pages;

void turn_next() { Show_SongList_3th(2); }
// The page that entered on the far side of the last turn, built afresh.
void entering_page() { get_song_page(song_page_next(VGA_Current_Page), &pages->slide, &pages->page); }

// The bar's own steps made directly: thumb row, track, thumb, label area, label, two arrows, and
// the four publications.
void bar_steps_directly() {
    const Rect* s = h_bar.bar_s;
    const int yc = s[0].y + s[0].h / 2 - s[3].h / 2;
    auto blend = [](NEXUS_SurfaceHandle* pic, int w, int h, const Rect& r) {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, w, h, &g_surface_tbuf, r.x, r.y, r.w, r.h, &g_surface_tbuf,
                         r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    };
    vga_copy(&g_tmp_tbuf.surface[0], s[0].x, yc, &g_surface_tbuf, s[0].x, yc, s[0].w, s[3].h);
    blend(&h_bar.buf[0].surface, s[0].w, s[0].h, s[0]);
    blend(&h_bar.buf[3].surface, s[3].w, s[3].h, s[3]);
    update_disp(s[0].x, yc, s[0].w, s[3].h);
    const Rect& a = s[4];
    vga_copy(&g_tmp_tbuf.surface[0], a.x + a.w, a.y + 6, &g_surface_tbuf, a.x + a.w, a.y + 6, a.w + 160, a.h);
    char text[] = "5/10";
    const int width = str_to_buf(24, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    blend(vga_3th_song_text_surface(), width, 24, Rect{a.x + a.w, a.y + 12, width, 24});
    update_disp(a.x, a.y, a.w + 160, a.h);
    for (int k = 1; k <= 2; k++) {
        vga_copy(&g_tmp_tbuf.surface[0], s[k].x, s[k].y, &g_surface_tbuf, s[k].x, s[k].y, s[k].w, s[k].h);
        blend(&h_bar.buf[k].surface, s[k].w, s[k].h, s[k]);
        update_disp(s[k].x, s[k].y, s[k].w, s[k].h);
    }
}
void song_bar() { show_page_bar(1); }

// A press on the play-next button of tile 4 that finds no tile pressed, and the tile put back.
void press_tile_button() {
    const Rect& c = song.sl_c[4];
    g_cur_mousex = c.x + song.op_c[0].x + song.op_c[0].w / 2;
    g_cur_mousey = c.y + song.op_c[0].y + song.op_c[0].h / 2;
    g_msflag = 9;
    Song_select_proc();
    song.list_click = -1;
    song.list_state[4] = 1;
    g_msflag = 0;
}
// The same tile drawn directly: cell over base, lit button, preview button, tile over the page
// background, one publication.
void tile_steps_directly() {
    const Rect& c = song.sl_c[4];
    const int w = c.w, h = c.h;
    NEXUS_SurfaceHandle* scratch = &song.sl_base[0].surface;
    auto blend = [](NEXUS_SurfaceHandle* src, const Rect& s, NEXUS_SurfaceHandle* under, NEXUS_SurfaceHandle* out,
                    const Rect& d) {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, src, s.x, s.y, s.w, s.h, under, d.x, d.y, d.w, d.h, out, d.x, d.y, d.w,
                         d.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    };
    blend(&g_Slide_Current->surface, Rect{w, h, w, h}, &song.base_surface[1][0], scratch, Rect{0, 0, w, h});
    const Rect& b = song.op_s[0];
    blend(&song.op_sur[1][0][0], Rect{0, 0, b.w, b.h}, &song.base_surface[1][0], scratch, b);
    const Rect& p = song.priev_s;
    blend(&song.priev_sur[0][0], Rect{0, 0, p.w, p.h}, scratch, scratch, p);
    blend(scratch, Rect{0, 0, w, h}, &g_tmp_tbuf.surface[0], &g_surface_tbuf, c);
    update_disp(c.x, c.y, w, h);
}
}  // namespace

static void BM_PageTurnAgainstOneEnteringPage(benchmark::State& state) {
    SongPages p;
    pages = &p;
    in_turn(state, entering_page, {{"turn", turn_next}});
    pages = nullptr;
}
BENCHMARK(BM_PageTurnAgainstOneEnteringPage)->Unit(benchmark::kMicrosecond)->Iterations(200);

static void BM_SongBarAgainstItsStepsMadeDirectly(benchmark::State& state) {
    SongPages p;
    VGA_Current_Page = 4;
    in_turn(state, bar_steps_directly, {{"bar", song_bar}});
}
BENCHMARK(BM_SongBarAgainstItsStepsMadeDirectly)->Unit(benchmark::kMicrosecond)->Iterations(500);

static void BM_TilePressAgainstItsStepsMadeDirectly(benchmark::State& state) {
    SongPages p;
    VGA_Current_Page = 0;
    Show_SongList_3th(0);
    song.list_click = -1;
    for (int& t : song.list_state) t = 1;
    in_turn(state, tile_steps_directly, {{"press", press_tile_button}});
}
BENCHMARK(BM_TilePressAgainstItsStepsMadeDirectly)->Unit(benchmark::kMicrosecond)->Iterations(500);

// One song plays and one waits; each order is taken back outside the timing.
static void BM_OrderWithoutFlight(benchmark::State& state) {
    SongPages p;
    g_cur_point = 0;
    g_save_point = 2;
    OrderSongCount = 2;
    for (auto _ : state) {
        Vexo_VGA_Select_Song_3th(5, 0);
        state.PauseTiming();
        g_save_point = 2;
        OrderSongCount = 2;
        state.ResumeTiming();
    }
    g_save_point = 0;
    OrderSongCount = 0;
}
BENCHMARK(BM_OrderWithoutFlight)->Unit(benchmark::kMicrosecond)->Iterations(2000);
