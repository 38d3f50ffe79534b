// The rows of the ordered-songs page: the waiting songs of the ring (wrapping at its limit) or
// the songs played, an initial-letter filter, the favourites page's own view, and the page count.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "playback/next_song.h"
#include "support/song_records.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// A numbered record whose initial letter, the one the filter looks at, is set by the caller.
SONGDATA with_initial(int no, char initial) {
    SONGDATA s = test_song_record(no);
    s.SongWord[0] = initial;
    return s;
}

// Fixture for VGA_Make_SongList_3th. ring() and played() fill the global lists directly, the call
// builds the rows, and rows() reads them back. A row is an index into the ring or into PlayedList,
// not a song number.
class OrderedView : public ::testing::Test {
protected:
    void SetUp() override {
        order_song = {};
        collection.order_state = 0;
        VEXO_CUR_PROC_MOUSE = nullptr;
    }
    void TearDown() override {
        memset(g_Play_List, 0, sizeof g_Play_List);
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        PlayedSong_Count = 0;
        order_song = {};
        collection.order_state = 0;
        VEXO_CUR_PROC_MOUSE = nullptr;
    }
    // The ring of limit entries with these songs waiting from entry first on.
    static void ring(int limit, int first, const std::vector<SONGDATA>& songs) {
        // The songs must not outnumber the limit, or the later ones overwrite the first. ring(24,
        // 20, ...) with 8 songs fills 20 to 23 and 0 to 3 and leaves the save point at 4.
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = first;
        int i = first;
        for (const SONGDATA& s : songs) {
            g_Play_List[i] = s;
            i = (i + 1) % limit;
        }
        g_save_point = i;
        OrderSongCount = (uint16_t)songs.size();
    }
    static void played(const std::vector<SONGDATA>& songs) {
        for (size_t i = 0; i < songs.size(); i++) PlayedList[i] = songs[i];
        PlayedSong_Count = (uint16_t)songs.size();
    }
    static std::vector<int> rows() {
        // Entries beyond total_song_cnt may be left from an earlier list, so they are not part of
        // the result.
        return std::vector<int>(vga_3th_played_list, vga_3th_played_list + order_song.total_song_cnt);
    }
};

// 17 songs at 8 to a page need a third page for the last one. Starting from entry 190, row 9 is
// entry 199 and row 10 wraps to 0.
TEST_F(OrderedView, SeventeenWaitingSongsMakeThreePagesOfEight) {
    std::vector<SONGDATA> songs;
    for (int i = 0; i < 17; i++) songs.push_back(test_song_record(i + 1));
    ring(200, 190, songs);
    VGA_Make_SongList_3th();
    EXPECT_EQ(order_song.total_song_cnt, 17);
    EXPECT_EQ(order_song.total_page, 3);
    EXPECT_EQ(rows()[9], 199);
    EXPECT_EQ(rows()[10], 0);
}

TEST_F(OrderedView, CoinModeRingWrapsAtItsLimit) {
    std::vector<SONGDATA> songs;
    for (int i = 0; i < 8; i++) songs.push_back(test_song_record(i + 1));
    ring(PLAY_LIST_COIN_LIMIT, 20, songs);
    VGA_Make_SongList_3th();
    EXPECT_EQ(rows(), (std::vector<int>{20, 21, 22, 23, 0, 1, 2, 3}));
    // Eight songs fill one page exactly and must not open an empty second one.
    EXPECT_EQ(order_song.total_page, 1);
}

TEST_F(OrderedView, InitialLetterKeepsBothCases) {
    const std::vector<SONGDATA> songs = {with_initial(1, 'B'), with_initial(2, 'a'), with_initial(3, 'b'),
                                         with_initial(4, 'C'), with_initial(5, 'b')};
    // The ring starts at entry 0 and holds the same songs as the played list, so both views must
    // give the same rows: B at 0 and b at 2 and 4.
    ring(200, 0, songs);
    played(songs);
    order_song.py_input[0] = 'b';
    for (int view : {0, 1}) {
        SCOPED_TRACE(view);
        order_song.state = view;
        VGA_Make_SongList_3th();
        EXPECT_EQ(rows(), (std::vector<int>{0, 2, 4}));
        EXPECT_EQ(order_song.total_page, 1);
    }
}

TEST_F(OrderedView, FavouritesPageFollowsItsOwnViewAndTheVideoViewHasNoRows) {
    ring(200, 0, {test_song_record(1), test_song_record(2), test_song_record(3)});
    played({test_song_record(7)});
    order_song.state = 0;
    VEXO_CUR_PROC_MOUSE = VGA_3th_Favor_Proc;
    // The two states disagree on purpose: order_song.state 0 would list the three waiting songs,
    // while the page's own state 1 lists the single played one.
    collection.order_state = 1;
    VGA_Make_SongList_3th();
    EXPECT_EQ(rows(), std::vector<int>{0});  // the played view

    // A page count that the rows could not produce, so that finding it again shows it was left
    // alone.
    order_song.total_page = 4;
    collection.order_state = 2;
    VGA_Make_SongList_3th();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(vga_3th_played_list[0], 0);
    EXPECT_EQ(order_song.total_page, 4);  // kept
}

TEST_F(OrderedView, RedrawOnlyOnTheOrderedSongsPage) {
    ring(200, 0, {test_song_record(1)});
    const struct {
        void (*page)(void);
        bool one_page_after;
    } cases[] = {{VGA_3th_Order_Proc, false}, {VGA_3th_Favor_Proc, true}};
    for (const auto& c : cases) {
        VEXO_CUR_PROC_MOUSE = c.page;
        // one_page serves as the sign of a redraw: drawing the ordered-songs page clears it, and
        // on the favourites page it must stay set.
        order_song.one_page = true;
        Show_OrderSong_list_3th(0);
        EXPECT_EQ(order_song.one_page, c.one_page_after);
    }
}
}  // namespace
