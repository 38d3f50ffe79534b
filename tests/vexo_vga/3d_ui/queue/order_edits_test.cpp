// The ordered-songs panel's play-list edits: random order with its backup through songs added and
// songs started, play next and delete from the rows (full list and summary), and the view kept
// on a page that still exists.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/song_records.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// Songs are numbered: 1 plays, 2.. wait.
class OrderEdits : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        order_song = {};
        VEXO_CUR_PROC_MOUSE = nullptr;
        srand(7);
    }
    void TearDown() override {
        memset(g_Play_List, 0, sizeof g_Play_List);
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        order_song = {};
    }
    // The ring (limit entries, the playing song at first) holding songs 1..n.
    static void queue(int n, int limit = PLAY_LIST_ROWS, int first = 0) {
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = g_save_point = first;
        OrderSongCount = 0;
        PlayListLock lock(0);
        for (int no = 1; no <= n; no++) {
            SONGDATA s = test_song_record(no);
            play_list_append_locked(&s);
        }
    }
    // A song ordered as the remote keys and the song pages order it.
    static void order(int no) {
        int index;
        {
            PlayListLock lock(0);
            SONGDATA s = test_song_record(no);
            index = play_list_append_locked(&s);
        }
        VGA_3th_Add_PlayList_BackupData(index);
    }
    // The next-song thread starts the next song.
    static void next_song() {
        PlayListLock lock(0);
        play_list_step_locked();
        VGA_3th_Reload_PlayList_BackupData(g_Play_List[g_cur_point].SongNo);
    }
    static std::vector<int> ring() {
        std::vector<int> out;
        int slot = g_cur_point;
        for (int p = 0; p < OrderSongCount; p++, slot = play_list_next(slot))
            out.push_back(std::stoi(std::string(g_Play_List[slot].SongNo, 8)));
        return out;
    }
    static std::vector<int> seq(int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; i++) v.push_back(i);
        return v;
    }
};

// Random order across the ring's end (a full ring of 200 and the coin mode's 24).
TEST_P(OrderEdits, RandomOrderKeepsTheOrderingOrderThroughAddsAndStarts) {
    const int limit = GetParam();
    const struct {
        const char* name;
        int songs;
        void (*between)();
        std::vector<int> after_off;
    } cases[] = {
        {"on then off", 6, [] {}, seq(1, 6)},
        {"two more ordered", 6, [] { order(7), order(8); }, seq(1, 8)},
        {"the next song starts", 6, [] { next_song(); }, {}},
        {"three songs, one starts, one ordered", 3, [] { next_song(), order(4); }, {}},
    };
    // Several shuffles: with three songs only some leave the next song in its place.
    for (unsigned seed = 1; seed <= 6; seed++)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        srand(seed);
        queue(c.songs, limit, limit - 2);
        VGA_3th_Order_Random();
        ASSERT_EQ(order_song.random, 1);
        std::vector<int> shuffled = ring();
        EXPECT_EQ(shuffled[0], 1);
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, seq(1, c.songs));
        const int playing_before = ring()[1];
        c.between();
        VGA_3th_Order_Random();
        EXPECT_EQ(order_song.random, 0);
        std::vector<int> want = c.after_off;
        if (want.empty()) {  // the started song plays; the rest wait in ordering order
            want = {playing_before};
            for (int no = 2; no <= c.songs + (c.songs == 3 ? 1 : 0); no++)
                if (no != playing_before) want.push_back(no);
        }
        EXPECT_EQ(ring(), want);
        order_song.random = 0;
    }
}

TEST_P(OrderEdits, AnyOtherEditEndsRandomOrderAndKeepsTheShuffle) {
    queue(8, GetParam(), GetParam() - 3);
    VGA_3th_Order_Random();
    const std::vector<int> shuffled = ring();
    VGA_3th_Order_delsong(7);
    EXPECT_EQ(order_song.random, 0);
    std::vector<int> want = shuffled;
    want.erase(want.begin() + 7);
    EXPECT_EQ(ring(), want);
    order(9);  // no backup is kept any more
    VGA_3th_Order_Random();
    EXPECT_EQ(order_song.random, 1);
}

TEST_P(OrderEdits, TwoSongsNeverShuffle) {
    queue(2, GetParam());
    VGA_3th_Order_Random();
    EXPECT_EQ(order_song.random, 0);
    EXPECT_EQ(ring(), seq(1, 2));
    order_song.random = 1;  // on from before the queue shrank
    VGA_3th_Order_Random();
    EXPECT_EQ(order_song.random, 0);
    EXPECT_EQ(ring(), seq(1, 2));
}

TEST_P(OrderEdits, PlayNextFromTheRows) {
    const struct {
        const char* name;
        int songs;
        bool summary;
        int row;
        std::vector<int> want;
    } cases[] = {
        {"page 0 row 5", 8, false, 5, {1, 6, 2, 3, 4, 5, 7, 8}},
        {"page 0 row 1 is next already", 8, false, 1, seq(1, 8)},
        {"page 0 row 0 plays", 8, false, 0, seq(1, 8)},
        {"summary row 5 is position 9", 12, true, 5, {1, 10, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
        {"summary row 2", 12, true, 2, {1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queue(c.songs, GetParam(), GetParam() - 4);
        order_song.one_page = c.summary;
        order_song.current_page = 0;
        VGA_3th_Order_priority(c.row);
        EXPECT_EQ(ring(), c.want);
    }
}

TEST_P(OrderEdits, ExpandRowOfTheSummaryOnlyOpensTheFullList) {
    for (void (*edit)(int) : {VGA_3th_Order_priority, VGA_3th_Order_delsong}) {
        queue(12, GetParam());
        order_song.one_page = true;
        order_song.current_page = 0;
        edit(3);
        EXPECT_FALSE(order_song.one_page);
        EXPECT_EQ(order_song.current_page, 0);
        EXPECT_EQ(ring(), seq(1, 12));
    }
}

TEST_P(OrderEdits, DeletingTheOnlyRowOfTheLastPageShowsTheNewLastPage) {
    queue(17, GetParam() == PLAY_LIST_ROWS ? PLAY_LIST_ROWS : 24, 5);
    VGA_Make_SongList_3th();
    order_song.current_page = 2;
    order_song.cur_limit = 1;
    VGA_3th_Order_delsong(0);
    EXPECT_EQ(ring(), seq(1, 16));
    EXPECT_EQ(order_song.total_page, 2);
    EXPECT_EQ(order_song.current_page, 1);
    VGA_3th_Order_delsong(0);  // page 1 row 0 is position 8
    EXPECT_EQ(ring(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_P(OrderEdits, ThePlayingSongIsNeverDeleted) {
    queue(4, GetParam());
    VGA_3th_Order_delsong(0);
    EXPECT_EQ(ring(), seq(1, 4));
    VGA_3th_Order_delsong(6);  // past the queue
    EXPECT_EQ(ring(), seq(1, 4));
}

INSTANTIATE_TEST_SUITE_P(Limits, OrderEdits, ::testing::Values(200, (int)PLAY_LIST_COIN_LIMIT));
}  // namespace
