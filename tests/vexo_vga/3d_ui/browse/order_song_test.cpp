// Ordering from the 3-D pages: what an append or a play next does to the ring, the player and the
// marquee; the full tip and where it shows; the record each page orders; a producer filling the
// ring meanwhile; and the tile flying to the ordered-songs button.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "net/ftp_server.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "support/player_stand_in.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee_stand_in.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/browse/chart_page.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/search/super_search.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Neither address is that of a real page handler, so under these two an order sees none of the
// pages that place the tip or fly a tile in their own way.
void other_page(void) {}
void other_init(int) {}

// Fixture for orders made through Vexo_VGA_Select_Song_3th: twelve numbered songs on the page, an
// empty ring and no tip showing. The ring, the flags and the page pointers are globals that
// outlive a test, so TearDown puts them back before the rig's own TearDown. Index k of the list is
// the song named "song<k+1>", so index 4 orders "song5".
class OrderSong : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        use_numbered(12);
        reset_ring(0, 0);
        F9_Flag = F8_Flag = 0;
        MainMenu_Flag = 0;
        // -1 stands for no tip on the screen; an order refused by a full list raises it to 0 or
        // more.
        g_time_out_3th = -1;
        VEXO_CUR_PROC_MOUSE = other_page;
        VEXO_CUR_INIT_PROC = other_init;
    }
    void TearDown() override {
        // This may run before SONG_LIMIT is restored, because with a count of 0 both points become
        // 0 whatever the limit is.
        reset_ring(0, 0);
        SONG_LIMIT = PLAY_LIST_ROWS;
        F9_Flag = F8_Flag = 0;
        g_time_out_3th = -1;
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_CUR_INIT_PROC = nullptr;
        SongListRig::TearDown();
    }
    // The ring holds count songs "P<k>" from index cur on (the first plays).
    static void reset_ring(int cur, int count) {
        // Names are padded with spaces, and queue() cuts them at the first space, so an untouched
        // entry reads as an empty name.
        for (auto& s : g_Play_List) memset(&s, ' ', sizeof s);
        for (int k = 0; k < count; k++)
            g_Play_List[(cur + k) % SONG_LIMIT] = song_of(9000 + k, ("P" + std::to_string(k)).c_str(), "Q", '1');
        g_cur_point = cur;
        // The modulo takes the limit in force now, so SONG_LIMIT has to be set before this call.
        // With cur 5 and 199 songs of 200 the save point is 4. In a full ring it equals cur, as in
        // an empty one, and OrderSongCount alone tells the two apart.
        g_save_point = (cur + count) % SONG_LIMIT;
        OrderSongCount = (uint16_t)count;
    }
    // Copies the pixels row by row from a screen 1280 pixels wide. There is no clipping, so the
    // block must lie wholly on the screen.
    static std::vector<uint32_t> screen_block(int x, int y, int w, int h) {
        std::vector<uint32_t> out;
        for (int r = y; r < y + h; r++) out.insert(out.end(), screen() + r * 1280 + x, screen() + r * 1280 + x + w);
        return out;
    }
    // Lists the song names in playing order. The walk is bounded by OrderSongCount and not by
    // meeting the save point, so a full ring is listed whole and an empty one gives no names.
    static std::vector<std::string> queue() {
        std::vector<std::string> out;
        for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = play_list_next(i)) {
            std::string n(g_Play_List[i].SongName, sizeof g_Play_List[i].SongName);
            // The explicit length 2 keeps the NUL in the set of end marks; without it the set
            // would hold just the space. A name that fills its field has no end mark and is taken
            // whole.
            out.push_back(n.substr(0, n.find_first_of(std::string(" \0", 2))));
        }
        return out;
    }
};

TEST_F(OrderSong, AppendAndPlayNextEditTheRingAndStartAnIdleList) {
    struct Case {
        const char* name;
        int cur, count, limit;
        bool filler;
        int index, xmode;
        std::vector<std::string> queue;
        int cur_after, save_after;
        std::vector<int> keys;
    };
    // Mode 0 writes at the save point and moves it on. Mode 1 moves the playing entry one back and
    // writes the song into the place it left: with P0 at 3, P1 at 4 and P2 at 5, P0 goes to 2,
    // song5 to 3, and the save point stays 6. Key 25 reaches the player just in the two rows that
    // start with an empty list.
    const Case cases[] = {
        {"empty over the filler: at the save point, plays at once", 7, 0, 200, true, 0, 0, {"song1"}, 7, 8, {25}},
        {"play next behind s1 with s2, s3 queued", 3, 3, 200, false, 4, 1, {"P0", "song5", "P1", "P2"}, 2, 6, {}},
        {"play next into an empty list: one before, wrapping", 0, 0, 200, false, 1, 1, {"song2"}, 199, 0, {25}},
        {"append at the last index wraps the save point", 198, 1, 200, false, 2, 0, {"P0", "song3"}, 198, 0, {}},
        {"coin mode wraps at 24", 22, 1, 24, false, 2, 0, {"P0", "song3"}, 22, 0, {}},
        {"play next in coin mode wraps the playing entry", 0, 2, 24, false, 0, 1, {"P0", "song1", "P1"}, 23, 2, {}},
        {"the 200th song is taken", 5, 199, 200, false, 0, 0, {}, 5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SONG_LIMIT = (uint16_t)c.limit;
        reset_ring(c.cur, c.count);
        F9_Flag = F8_Flag = c.filler ? 1 : 0;
        std::vector<int> keys;
        {
            PlayerStandIn player;
            Vexo_VGA_Select_Song_3th(c.index, c.xmode);
            keys = player.taken();
        }
        // The row with 199 songs gives no names to compare; its count and its two points, both 5
        // once the ring is full, are still checked.
        if (!c.queue.empty()) {
            EXPECT_EQ(queue(), c.queue);
        }
        EXPECT_EQ(OrderSongCount, c.count + 1);
        EXPECT_EQ(g_cur_point, c.cur_after);
        EXPECT_EQ(g_save_point, c.save_after);
        EXPECT_EQ(keys, c.keys);
        // Both flags must end at 0 even in the first row, which starts with them at 1: a real song
        // has taken the filler's place.
        EXPECT_EQ(F9_Flag, 0);
        EXPECT_EQ(F8_Flag, 0);
    }
}

TEST_F(OrderSong, FullListShowsTheTipOnceWhereThePageWantsItAndLeavesTheRing) {
    struct Case {
        const char* name;
        int limit, language;
        void (*init)(int);
        int x, y;
    };
    const Case cases[] = {
        // x -1: at the end of the title row, ending 10 left of the search keys (at 700).
        {"200, simplified", 200, 0, other_init, -1, 76},
        {"24 in coin mode, English", 24, 2, other_init, -1, 76},
        {"chart page", 200, 1, VGA_3th_Init_Top, 65, 145},
        {"favourites page", 200, 2, VGA_3th_Init_Favor, 100, 70},
    };
    // The width of the tip decides its x in the rows with -1, so the text is measured and drawn
    // with the real fonts.
    real_fonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SONG_LIMIT = (uint16_t)c.limit;
        reset_ring(3, c.limit);
        g_Language_Index = c.language;
        VEXO_CUR_INIT_PROC = c.init;
        // Without this the tip of the row before would still count as showing, and this row's
        // first order would draw nothing.
        g_time_out_3th = -1;
        // Copied before the orders, so that the comparison below notices a full ring being written
        // over at the playing entry.
        const SONGDATA playing = g_Play_List[3];
        char text[64];
        snprintf(text, sizeof text, "%s", VGA_3th_other_string[11][c.language]);
        // Gives the width of the tip's text in pixels, which is both the expected width of the tip
        // and the offset back from 690 for its left end.
        const int w = str_to_buf(24, text, 0xFFFFFFFF, 0xFF0000FF, '1');
        const int x = c.x >= 0 ? c.x : 690 - w;
        const auto before = screen_block(x, c.y, 40, 24);
        Vexo_VGA_Select_Song_3th(0, 0);
        EXPECT_EQ(OrderSongCount, c.limit);
        EXPECT_EQ(g_cur_point, 3);
        EXPECT_EQ(memcmp(&g_Play_List[3], &playing, sizeof playing), 0);
        EXPECT_EQ(g_tip_rect_3th.x, x);
        EXPECT_EQ(g_tip_rect_3th.y, c.y);
        EXPECT_EQ(g_tip_rect_3th.w, w);
        EXPECT_EQ(g_tip_rect_3th.h, 24);
        EXPECT_GE(g_time_out_3th, 0);
        // The tip is on the screen; a second try while it shows draws nothing.
        EXPECT_NE(screen_block(x, c.y, 40, 24), before);
        if (&c == &cases[0])  // the one tip on the screen yet
            plat_png_write(test_picture_path("order_full_tip.png").c_str(), screen(), 1280, 720);
        // Recording starts after the first tip is drawn, so an empty record proves that the second
        // order, with another song and the other mode, drew nothing at all.
        plat_graphics2d_record(true);
        Vexo_VGA_Select_Song_3th(1, 1);
        EXPECT_TRUE(plat_graphics2d_records().empty());
        plat_graphics2d_record(false);
        EXPECT_EQ(OrderSongCount, c.limit);
    }
    // TearDown does not touch the language, so it is put back here.
    g_Language_Index = 0;
}

// The marquee text names the song that plays next, so it changes just when the order lands
// directly behind the playing entry. That is an append to a list of one song or a play next. An
// append to a list of two leaves P1 next and the text as it was.
TEST_F(OrderSong, MarqueeFollowsTheNextSongOnly) {
    MarqueeStandIn marquee;
    Change_Message();
    g_SetupData.VGA_ShowMsg = '1';
    g_Marquee_Mode = 1;
    struct Case {
        int count, xmode;
        bool menu;
        bool refreshed;
    } const cases[] = {
        {1, 0, false, true}, {2, 0, false, false}, {2, 1, false, true}, {1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.xmode);
        reset_ring(0, c.count);
        MainMenu_Flag = c.menu ? 1 : 0;
        g_Marquee_Flag = MARQUEE_IDLE;
        // A leading NUL makes the string empty for strstr, so finding "song7" afterwards means
        // that this order wrote it.
        memset(g_next_play_string, 0, 8);
        Vexo_VGA_Select_Song_3th(6, c.xmode);
        // In the row with a menu the text is refreshed all the same; the menu holds back just the
        // start of the marquee.
        EXPECT_EQ(strstr(g_next_play_string, "song7") != nullptr, c.refreshed) << g_next_play_string;
        // The marquee starts on a refresh unless a TV menu is shown.
        EXPECT_EQ(g_Marquee_Flag != MARQUEE_IDLE, c.refreshed && !c.menu);
        g_Marquee_Flag = MARQUEE_IDLE;
    }
    MainMenu_Flag = 0;
    g_Marquee_Mode = 0;
    g_SetupData.VGA_ShowMsg = 0;
}

// The index means something different on each page: a row of the song list, a row that
// vga_3th_played_list maps to an entry of PlayedList, or a place counted back from the newest
// download.
TEST_F(OrderSong, EachPageOrdersItsOwnRecord) {
    PlayedList[5] = song_of(7005, "played", "Q", '1');
    vga_3th_played_list[2] = 5;
    // With three downloads complete, index 0 is entry 3 - 1 - 0 = 2 and index 2 is entry 0, while
    // index 3 is outside and must order nothing.
    FtpDownCompleteCount = 3;
    c_DownCom_List[0] = song_of(7100, "down0", "Q", '1', true);
    c_DownCom_List[2] = song_of(7102, "down2", "Q", '1', true);
    records[3] = song_of(3001, "cloud", "Q", '1', true);
    struct Case {
        const char* name;
        void (*init)(int);
        int index;
        const char* ordered;  // null: nothing enters the ring
    } const cases[] = {
        {"song page", other_init, 4, "song5"},
        {"played view of the ordered-songs page", VGA_3th_Iint_order, 2, "played"},
        {"download queue, newest first", VGA_3th_Cloud_Iint_order, 0, "down2"},
        {"download queue, oldest", VGA_3th_Cloud_Iint_order, 2, "down0"},
        {"a cloud-only song goes to the download queue", other_init, 3, nullptr},
        {"past the list's end", other_init, 12, nullptr},
        {"past the downloads", VGA_3th_Cloud_Iint_order, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One song is already playing in entry 0, so an appended song is found in entry 1 and does
        // not start the player.
        reset_ring(0, 1);
        VEXO_CUR_INIT_PROC = c.init;
        Vexo_VGA_Select_Song_3th(c.index, 0);
        if (c.ordered == nullptr) {
            EXPECT_EQ(OrderSongCount, 1);
            continue;
        }
        // ASSERT ends the test here if nothing was appended, because entry 1 would then be blank.
        ASSERT_EQ(OrderSongCount, 2);
        const std::string want(c.ordered);
        EXPECT_EQ(std::string(g_Play_List[1].SongName, want.size()), want);
    }
    FtpDownCompleteCount = 0;
    memset(c_DownCom_List, 0, 3 * sizeof c_DownCom_List[0]);
    memset(&PlayedList[5], 0, sizeof PlayedList[5]);
    vga_3th_played_list[2] = 0;
}

// The TV, a tablet and the next-song thread order too: the ring never grows past its limit and the
// playing entry stays whole.
TEST_F(OrderSong, AnotherProducerFillingTheRingMeanwhileNeverOverwritesThePlayingEntry) {
    // The short ring of coin mode fills within a few orders, so most of the loop runs against a
    // full list.
    SONG_LIMIT = PLAY_LIST_COIN_LIMIT;
    reset_ring(0, 1);
    const SONGDATA playing = g_Play_List[0];
    std::atomic<bool> stop{false};
    std::thread other([&] {
        const SONGDATA s = song_of(8000, "TV", "Q", '1');
        while (!stop) {
            // The lock covers the test for room and the append together; if it were released
            // between them, an order could take the last entry in the meantime. It is released at
            // the end of each turn, which lets the ordering thread in.
            PlayListLock lock(0);
            if (!play_list_full()) play_list_append_locked(&s);
        }
    });
    for (int k = 0; k < 200; k++) {
        Vexo_VGA_Select_Song_3th(k % 12, k % 2);
        // Clearing the timer makes each refused order go through drawing its tip again, instead of
        // stopping at a tip that already shows.
        g_time_out_3th = -1;
        ASSERT_LE(OrderSongCount, SONG_LIMIT);
    }
    stop = true;
    other.join();
    PlayListLock lock(0);
    // Nothing leaves the ring here and 200 orders are far more than the 23 free entries, so it
    // must end exactly full.
    EXPECT_EQ(OrderSongCount, SONG_LIMIT);
    // A play next moves the playing entry back by one, so the copy is compared at g_cur_point and
    // not at entry 0 where it began.
    EXPECT_EQ(memcmp(&g_Play_List[g_cur_point], &playing, sizeof playing), 0);
}

// The distance is the straight line between the top left corners. In the first row it is 218
// across and 408 down, about 462, and 462 / 40 gives 11 steps. 30 / 40 rounds down to 0, so a near
// target gives no steps. The long way of about 1389 would give 34 and is cut to the cap.
TEST_F(OrderSong, FlightStepsAreTheDistanceOverTheDivisorCapped) {
    struct Case {
        Rect s, t;
        int divisor, cap, steps;
    } const cases[] = {
        {{440, 250, 320, 160}, {658, 658, 32, 16}, 40, 25, 11},
        {{100, 100, 10, 10}, {130, 100, 1, 1}, 40, 25, 0},
        {{0, 0, 10, 10}, {1200, 700, 1, 1}, 40, 25, 25},
        {{0, 0, 10, 10}, {1200, 700, 1, 1}, 40, 20, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(order_fly_steps(c.s, c.t, c.divisor, c.cap), c.steps);
}

int flight_sleeps;
// The rig's worker answers, and the screen taken during the flight's fourth frame.
void snapshot_flight(uint64_t us) {
    // This hook takes the place of the rig's own, so it has to pass each sleep on, or the picture
    // worker's double would get no turn.
    PictureWorkerDouble::answer(us);
    // Sleeps of other lengths are not counted, because the second test runs only after the first
    // holds. Comparing with exactly 3 writes the picture once per flight.
    if (us == 5000 && ++flight_sleeps == 3)
        plat_png_write(test_picture_path("order_tile_flight.png").c_str(), static_cast<uint32_t*>(g_VGA_surface_addr),
                       1280, 720);
}

// A tile of the song page flies to the ordered-songs button: frames on the screen only, each
// erased by the back buffer, the first from the tile grown by 10 and 5 pixels.
TEST_F(OrderSong, ATileOfTheSongPageFliesToTheOrderedSongsButton) {
    VEXO_CUR_PROC_MOUSE = VGA_3th_Song_Proc;
    Show_SongList_3th(-1);
    reset_ring(0, 1);
    const Rect& c = song.sl_c[4];
    // The tile grows by 10 pixels on the left and right and by 5 above and below, hence 20 and 10
    // on its size.
    const Rect s{c.x - 10, c.y - 5, c.w + 20, c.h + 10};
    // The target is a tenth of the grown tile, starting at the middle of the button. Its y is 690
    // less the target's width: a start 320 wide ends 32 wide at y 658, as in the first row of the
    // steps test.
    const Rect t{comm.pos_s[13].x + comm.pos_s[13].w / 2, 690 - s.w / 10, s.w / 10, s.h / 10};
    const int steps = order_fly_steps(s, t, 40, 25);
    // With a single step the first and last frames would be the same one, and the shrinking
    // checked below could not be seen.
    ASSERT_GT(steps, 1);
    plat_graphics2d_record(true);
    flight_sleeps = 0;
    plat_clock_set_sleep_hook(snapshot_flight);
    Vexo_VGA_Select_Song_3th(4, 0);
    plat_clock_set_sleep_hook(PictureWorkerDouble::answer);
    // The frames are the blits from the tile's picture straight to the screen. Blits that erase a
    // frame come from another surface and are left out by the source test.
    std::vector<NEXUS_Rect> frames;
    for (const PlatG2dRecord& r : plat_graphics2d_records())
        if (r.kind == PlatG2dRecord::blit && r.output == g_surface_VGA && r.source == song.sl_base[0].surface)
            frames.push_back(r.output_rect);
    plat_graphics2d_record(false);
    ASSERT_EQ((int)frames.size(), steps);
    EXPECT_EQ(frames[0].x, s.x);
    EXPECT_EQ(frames[0].y, s.y);
    EXPECT_EQ(frames[0].width, s.w);
    EXPECT_EQ(frames[0].height, s.h);
    EXPECT_LT(frames.back().width, frames[0].width);
    // Every frame is gone: the screen shows the back buffer again.
    for (const NEXUS_Rect& f : frames)
        for (int y = f.y; y < f.y + f.height; y++)
            ASSERT_EQ(memcmp(screen() + y * 1280 + f.x, back() + y * 1280 + f.x, f.width * 4), 0) << f.x << "," << y;
}

// The chart's list rows, the combined search's song rows and the favourites' tiles fly too:
// each frame on the screen only and erased by the back buffer, from the row or tile's place
// towards the bar; the combined search's ten frames stay on the screen's width.
TEST_F(OrderSong, ChartRowsCombinedSearchRowsAndFavouriteTilesFly) {
    g_cur_mousex = 640;  // the cursor above every flight
    g_cur_mousey = 10;
    Show_SongList_3th(-1);
    top_song.disp_x = 100;
    top_song.disp_w = 150;
    top_song.cur_top_index = 2;
    top_song.icon_d[2].w = 280;
    // Row 3 stands at 700,270 and is 280x24. Its first frame is 5 pixels wider on each side and 4
    // higher above and below: 695,266 and 290x32.
    for (int t = 0; t < 8; t++) top_song.icon_d[12 + t] = Rect{700, 150 + 40 * t, 280, 24};
    search.icon_d[3] = Rect{1000, 100, 0, 0};  // rows reaching past the screen's right edge
    g_SearchSong_index = 0;
    // Three tiles to a row: tile 4 is in column 1 of row 1, at 120 + 330 = 450 and 150 + 200 =
    // 350. Its flight starts from exactly that place, not grown.
    for (int t = 0; t < 6; t++) collection.favor_c[9 + t] = Rect{120 + 330 * (t % 3), 150 + 200 * (t / 3), 300, 160};
    Surface favourite_base{};
    favourite_base.surface = vexo_surface_create(300, 160);
    // The swap keeps the buffer that was there in favourite_base, and the second swap at the end
    // brings the test's surface back to be destroyed.
    std::swap(collection.favor_buf[1], favourite_base);
    struct Case {
        const char* page;
        void (*mouse)(void);
        int index;
        Rect first;
        int frames;  // 0: the distance rule's count, more than one
    } const cases[] = {
        {"chart", VGA_3th_Top_Proc, 3, {100 + 4 * 150 - 5, 270 - 4, 290, 32}, 0},
        {"combined search", VGA_3th_Super_Search_proc, 9, {32 + 1000, 421 + 100, 240, 24}, 10},
        {"favourites", VGA_3th_Favor_Proc, 4, {450, 350, 300, 160}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        VEXO_CUR_PROC_MOUSE = c.mouse;
        reset_ring(0, 1);
        plat_graphics2d_record(true);
        Vexo_VGA_Select_Song_3th(c.index, 0);
        // The pages take the flying picture from different surfaces, so two sources are accepted
        // here.
        std::vector<NEXUS_Rect> frames;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_VGA &&
                (r.source == song.sl_base[0].surface || r.source == g_Song_Page_Current->surface))
                frames.push_back(r.output_rect);
        plat_graphics2d_record(false);
        EXPECT_EQ(OrderSongCount, 2);
        ASSERT_GT((int)frames.size(), 1);
        if (c.frames > 0) {
            EXPECT_EQ((int)frames.size(), c.frames);
        }
        EXPECT_EQ(std::vector<int>({frames[0].x, frames[0].y, frames[0].width, frames[0].height}),
                  std::vector<int>({c.first.x, c.first.y, c.first.w, c.first.h}));
        EXPECT_GT(frames.back().y, frames[0].y);
        EXPECT_LT(frames.back().width, frames[0].width);
        for (const NEXUS_Rect& f : frames) {
            if (c.frames > 0) {
                EXPECT_LE(f.x + f.width, 1280) << f.x;
            }
            // A frame may reach below the screen or past its right edge; both bounds are cut so
            // that the comparison stays inside the two surfaces.
            for (int y = f.y; y < f.y + f.height && y < 720; y++)
                ASSERT_EQ(memcmp(screen() + y * 1280 + f.x, back() + y * 1280 + f.x, std::min<int>(f.width, 1280 - f.x) * 4), 0)
                    << f.x << "," << y;
        }
    }
    std::swap(collection.favor_buf[1], favourite_base);
    NEXUS_Surface_Destroy(favourite_base.surface);
    top_song = {};
    search = {};
    collection = {};
}

// In random order the backup learns the entry the song was written to: when random order ends,
// the ring holds every song once, the one played next among them.
TEST_F(OrderSong, RandomOrderKeepsASongPlayedNext) {
    for (int xmode : {0, 1}) {
        SCOPED_TRACE(xmode);
        // A fixed seed gives the same shuffle on each run.
        srand(3);
        reset_ring(0, 6);
        // The same call switches random order on and, the second time, off; the order in between
        // is made while the backup is in use.
        VGA_3th_Order_Random();
        ASSERT_EQ(order_song.random, 1);
        Vexo_VGA_Select_Song_3th(8, xmode);
        VGA_3th_Order_Random();
        EXPECT_EQ(order_song.random, 0);
        std::vector<std::string> names = queue();
        // Checked before the sort, which loses the playing order. The sorted names then show a
        // lost or doubled song without fixing where the others stand.
        EXPECT_EQ(names[0], "P0") << "the playing song stays";
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5", "song9"}));
        order_song = {};
    }
}
}  // namespace
