// The page drawing of the 3-D song lists: which pages the three slides and page surfaces hold
// after a rebuild or a turn, what the picture worker is asked, an empty list, the search panel,
// a busy worker, and the song-name roll flag.
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"

namespace {
using Request = PictureWorkerDouble::Request;

struct Built {
    Singer_Slide *slide_current, *slide_up, *slide_dn, *page_current, *page_up, *page_dn;
};
Built pointers() {
    return {g_Slide_Current, g_Slide_Up, g_Slide_Dn, g_Song_Page_Current, g_Song_Page_Up, g_Song_Page_Dn};
}

class SongPages : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        real_fonts();
    }
    // The three pages the surfaces hold, current, previous and next.
    void expect_pages(int current, int prev, int next) {
        EXPECT_EQ(VGA_Current_Page, current);
        EXPECT_TRUE(holds_page(g_Slide_Current, g_Song_Page_Current, current)) << "current";
        EXPECT_TRUE(holds_page(g_Slide_Up, g_Song_Page_Up, prev)) << "previous";
        EXPECT_TRUE(holds_page(g_Slide_Dn, g_Song_Page_Dn, next)) << "next";
    }
    // Outputs of the 2-D engine recorded since recording started.
    static bool drew_into(NEXUS_SurfaceHandle s) {
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.output == s) return true;
        return false;
    }
    static bool blit_at(NEXUS_SurfaceHandle source, NEXUS_SurfaceHandle out, const Rect& at) {
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source && r.output == out && r.output_rect.x == at.x &&
                r.output_rect.y == at.y && r.output_rect.width == at.w && r.output_rect.height == at.h)
                return true;
        return false;
    }
};

TEST_F(SongPages, GeneratedListsFillNinePagesAndClearTheRestOfTheLast) {
    const struct {
        int songs, pages, last_tiles;
    } cases[] = {{9, 1, 9}, {10, 2, 1}, {18, 2, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.songs);
        use_catalogue(c.songs, 0);
        ASSERT_EQ(VGA_SongListCount, c.songs);
        Show_SongList_3th(0);
        EXPECT_EQ(VGA_SongTPage, c.pages);
        EXPECT_EQ(VGA_SongCLimit, 9);
        EXPECT_EQ(song_page_tiles(c.pages - 1), c.last_tiles);
        expect_pages(0, c.pages - 1, c.pages > 1 ? 1 : 0);
        if (c.songs != 10) continue;
        // Page 1, the next page, holds one tile; its other cells are empty slide cells composed
        // over the plain class-3 background.
        const int w = song.sl_c[0].w, h = song.sl_c[0].h;
        for (int i = 1; i < 9; i++) {
            EXPECT_EQ(word(g_Slide_Dn->surface, w * (i % 3) + w / 2, h * (i / 3) + 3), 0u) << i;
            const int x = song.sl_c[i].x - song.sl_c[0].x + 5, y = song.sl_c[i].y - song.sl_c[0].y + h / 2;
            EXPECT_EQ(word(g_Song_Page_Dn->surface, x, y), word(song.base_surface[0][3], 5, h / 2)) << i;
        }
    }
}

TEST_F(SongPages, RebuildAsksForAllThreePagesThenTheNextAgain) {
    use_numbered(45);
    const struct {
        int page, prev, next;
    } cases[] = {{0, 4, 1}, {2, 1, 3}, {4, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        PictureWorkerDouble::requests.clear();
        VGA_Current_Page = c.page;
        Show_SongList_3th(0);
        expect_pages(c.page, c.prev, c.next);
        EXPECT_EQ(PictureWorkerDouble::requests,
                  (std::vector<Request>{{0, 5 * 65536 + c.page, 45}, {2, c.next, 9}}));
        EXPECT_EQ(g_Song_Page_Current, &singer.buf[0]);
        EXPECT_EQ(g_Slide_Dn, &Slide_buf[1]);
        EXPECT_EQ(g_Slide_Up, &Slide_buf[2]);
    }
}

TEST_F(SongPages, TurnShowsTheNeighbourAndRebuildsOnlyTheFarPage) {
    use_numbered(36);
    const struct {
        int from, xmode, shown, rebuilt;
        Request request;
    } cases[] = {{0, 1, 3, 2, {1, 2, 9}}, {3, 2, 0, 1, {2, 1, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xmode);
        VGA_Current_Page = c.from;
        Show_SongList_3th(0);
        const Built before = pointers();
        PictureWorkerDouble::requests.clear();
        plat_graphics2d_record(true);
        Show_SongList_3th(c.xmode);
        if (c.xmode == 1) {
            EXPECT_EQ(g_Song_Page_Current, before.page_up);
            EXPECT_EQ(g_Song_Page_Dn, before.page_current);
            expect_pages(c.shown, c.rebuilt, c.from);
        } else {
            EXPECT_EQ(g_Song_Page_Current, before.page_dn);
            EXPECT_EQ(g_Song_Page_Up, before.page_current);
            expect_pages(c.shown, c.from, c.rebuilt);
        }
        // The page that was current stays as it is: nothing draws into its surfaces.
        EXPECT_FALSE(drew_into(before.slide_current->surface));
        EXPECT_FALSE(drew_into(before.page_current->surface));
        EXPECT_TRUE(blit_at(g_Song_Page_Current->surface, g_surface_tbuf, song.area));
        EXPECT_EQ(VGA_SongCLimit, 9);
        EXPECT_EQ(PictureWorkerDouble::requests, std::vector<Request>{c.request});
        plat_graphics2d_record(false);
    }
}

TEST_F(SongPages, OnePageListTurnsToItself) {
    use_numbered(5);
    Show_SongList_3th(0);
    expect_pages(0, 0, 0);
    for (int xmode : {1, 2, 2, 1}) {
        SCOPED_TRACE(xmode);
        Show_SongList_3th(xmode);
        expect_pages(0, 0, 0);
        EXPECT_EQ(VGA_SongCLimit, 5);
    }
}

TEST_F(SongPages, FirstEntryIsTheSameAsARebuild) {
    use_numbered(22);
    VGA_Current_Page = 1;
    auto state = [] {
        std::vector<std::string> s;
        for (const Singer_Slide* p : {g_Slide_Current, g_Slide_Up, g_Slide_Dn, g_Song_Page_Current, g_Song_Page_Up,
                                      g_Song_Page_Dn}) {
            NEXUS_SurfaceMemory m;
            NEXUS_Surface_GetMemory(p->surface, &m);
            s.emplace_back(static_cast<const char*>(m.buffer), m.bufferSize);
        }
        s.emplace_back(reinterpret_cast<const char*>(back()), (size_t)1280 * 720 * 4);
        const Built b = pointers();
        s.emplace_back(reinterpret_cast<const char*>(&b), sizeof b);
        for (int v : {VGA_Current_Page, VGA_SongCLimit, g_songlist_pic_flag.load(), g_singer_song_mode.load(),
                      g_singer_song_page.load(), g_singer_song_limit.load()})
            s.push_back(std::to_string(v));
        return s;
    };
    Show_SongList_3th(-1);
    const std::vector<std::string> first = state();
    Show_SongList_3th(0);
    EXPECT_TRUE(first == state());
}

// An empty list: the tiles' field shows the clean background with the words that there is no
// song in its middle, in yellow.
TEST_F(SongPages, EmptyListShowsTheCleanBackgroundTheNoSongWordsAndAnEmptyBar) {
    Change_Message();  // the texts of the UI language
    use_songs({});
    const Rect& a = song.area;
    fill(g_tmp_tbuf.surface[0], 0xFF800000);  // the page's own background differs from the clean one
    g_show_bar_page_all = g_show_bar_page_each = 7;
    VGA_SongCLimit = 9;
    Show_SongList_3th(0);
    EXPECT_EQ(VGA_SongCLimit, 0);
    EXPECT_EQ(g_show_bar_page_all, 0);
    EXPECT_EQ(g_show_bar_page_each, 0);
    EXPECT_EQ(g_Song_Page_Current, &singer.buf[0]);
    const int x = a.x + 10, y = a.y + 10;  // clear of the words
    EXPECT_EQ(at_back(x, y), word(g_tmp_tbuf.surface[2], x, y));
    EXPECT_EQ(at_screen(x, y), at_back(x, y));
    const auto yellow = [](uint32_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xE0 && (c & 0xFF) < 0x40; };
    int ink = 0;
    for (int wy = a.y + a.h / 2 - 16; wy < a.y + a.h / 2 + 16; wy++)
        for (int wx = a.x + a.w / 2 - 80; wx < a.x + a.w / 2 + 80; wx++) ink += yellow(at_back(wx, wy));
    EXPECT_GT(ink, 100);
    EXPECT_EQ(h_bar.bar_s[3].x, h_bar.bar_s[0].x);
    EXPECT_TRUE(PictureWorkerDouble::requests.empty());
}

TEST_F(SongPages, UnderTheSearchPanelTheFrameShowsThePage) {
    use_numbered(20);
    VEXO_CUR_PROC_MOUSE = VGA_3th_Search_proc;
    plat_graphics2d_record(true);
    Show_SongList_3th(0);
    EXPECT_FALSE(drew_into(g_surface_tbuf));  // neither the page nor the bar
    EXPECT_EQ(g_songlist_mode, 0);             // the late repaint was asked for
    expect_pages(0, 2, 1);
}

TEST_F(SongPages, SearchResultRedrawBuildsPageZeroForTheFrame) {
    use_numbered(20);
    Show_SongList_3th(0);
    use_numbered(13);  // the query ran again
    song.list_state[4] = 2;
    Show_SongList_3th(0);
    g_songlist_mode = -10;
    show_search_song_page();
    EXPECT_EQ(g_show_bar_page_all, 2);
    EXPECT_EQ(g_show_bar_page_each, 0);
    EXPECT_EQ(VGA_SongCLimit, 9);
    EXPECT_EQ(song.list_state[4], 0);
    EXPECT_EQ(g_songlist_mode, 0);
    EXPECT_TRUE(holds_page(g_Slide_Current, g_Song_Page_Current, 0));
}

TEST_F(SongPages, NeighboursOfAnEmptyListAreLeftAlone) {
    use_numbered(20);
    Show_SongList_3th(0);
    use_songs({});
    plat_graphics2d_record(true);
    g_songlist_mode = -10;
    get_up_down_song_page();
    show_search_song_page();
    EXPECT_TRUE(plat_graphics2d_records().empty());
    EXPECT_EQ(g_songlist_mode, -10);
}

TEST_F(SongPages, BusyWorkerIsGivenOneSecond) {
    use_numbered(12);
    PictureWorkerDouble::singers_busy = true;
    g_songlist_pic_flag = PIC_SINGER_PAGE_TAKEN;  // composing a singer page and never ending
    const uint64_t start = plat_clock_ms();
    testing::internal::CaptureStderr();
    Show_SongList_3th(0);
    const std::string log = testing::internal::GetCapturedStderr();
    const uint64_t waited = plat_clock_ms() - start;
    EXPECT_GE(waited, 1000u);
    EXPECT_LT(waited, 1100u);
    EXPECT_NE(log.find("the picture worker stayed busy (18) for 1000 ms"), std::string::npos) << log;
    expect_pages(0, 1, 1);
}

TEST_F(SongPages, SilentWorkerLeavesThePagesAsTheSlidesAre) {
    use_numbered(12);
    PictureWorkerDouble::silent = true;
    const uint64_t start = plat_clock_ms();
    testing::internal::CaptureStderr();
    Show_SongList_3th(0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_LT(plat_clock_ms() - start, 3100u);  // three waits of at most 1 s
    EXPECT_NE(log.find("did not finish the song pictures within 1000 ms"), std::string::npos) << log;
    expect_pages(0, 1, 1);
}

TEST_F(SongPages, SingerListRestartCountsPagesOfTheSingerCells) {
    std::vector<SINGERDATA> singers(13);
    for (SINGERDATA& r : singers) memset(&r, ' ', sizeof r);
    g_SingerData = singers.data();
    g_TotalSinger = 13;
    g_VGA_Current_Singer_Type = '8';
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    const struct {
        int cells, pages;
    } cases[] = {{12, 2}, {13, 1}, {0, 2}};  // no cells: the list's own count (8 a page)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        singer.total = c.cells;
        VGA_SingerCurrent_Page = 1;
        VGA_Make_SingerList_3th();
        EXPECT_EQ(VGA_SingerListCount, 13);
        EXPECT_EQ(VGA_SingerCurrent_Page, 0);
        EXPECT_EQ(VGA_SingerTPage, c.pages);
    }
    g_SingerData = nullptr;
    g_TotalSinger = 0;
}

TEST_F(SongPages, RollFlagKeepsTheLastRequest) {
    StopSongNameThread();
    EXPECT_EQ(g_SongName_Thread, 2);
    RestartSongNameThread();
    EXPECT_EQ(g_SongName_Thread, 1);
    StopSongNameThread();
    use_numbered(3);
    Show_SongList_3th(0);  // every page drawing lets the names roll again
    EXPECT_EQ(g_SongName_Thread, 1);
}

// The frame's late repaint: a page build asks for it, and the page is drawn again on the first
// quiet pass (no touch event, the page that asked still current, the worker idle); the pass after
// that ends the request (-10).
TEST_F(SongPages, LateRepaintWaitsForAQuietPassOnThePageThatAsked) {
    const struct {
        const char* what;
        int songs;
        int event;        // g_msflag of the first pass
        bool other_page;  // another page current at the first pass
        bool first, second;  // whether the first and the next quiet pass draw into the back buffer
        int mode_after_first;
    } cases[] = {
        {"empty list: nothing asked", 0, 0, false, false, false, -10},
        {"touch pending: waits", 20, 9 /* a press */, false, false, true, 0},
        {"another page current: ends, no repaint", 20, 0, true, false, false, -10},
        {"quiet pass on the same page", 20, 0, false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        use_numbered(20);
        Show_SongList_3th(0);
        if (c.songs == 0) use_songs({});
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Top;
        g_songlist_mode = -10;
        song_list_prog(0, 0, 0, 0, 0);
        plat_graphics2d_record(true);
        g_msflag = c.event;
        if (c.other_page) VEXO_CUR_INIT_PROC = vga_3th_init_main;
        vexo_songlist_proc();
        EXPECT_EQ(drew_into(g_surface_tbuf), c.first);
        EXPECT_EQ(g_songlist_mode, c.mode_after_first);
        plat_graphics2d_record(false);
        plat_graphics2d_record(true);
        g_msflag = 0;
        if (!c.other_page) {
            vexo_songlist_proc();
            EXPECT_EQ(drew_into(g_surface_tbuf), c.second) << "next quiet pass";
            vexo_songlist_proc();
            EXPECT_EQ(g_songlist_mode, -10) << "ended by the pass after the repaint";
        }
        plat_graphics2d_record(false);
        // A repaint still owed to the page that asked is drawn when it is current again.
        VEXO_CUR_INIT_PROC = VGA_3th_Init_Top;
        plat_graphics2d_record(true);
        vexo_songlist_proc();
        EXPECT_EQ(drew_into(g_surface_tbuf), c.other_page) << "back on the page that asked";
        plat_graphics2d_record(false);
        VEXO_CUR_INIT_PROC = nullptr;
    }
}
}  // namespace
