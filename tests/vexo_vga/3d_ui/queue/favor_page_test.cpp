// The favourites page of member 123456: pages of six rows, deleting with the files rewritten at
// once, adding from a song list with its tips and the 210-song limit, ordering from a row and
// its play-next button, and the wheel; with pictures to look at.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "strings/vexo_all_strings.h"
#include "tests/vexo_vga/3d_ui/queue/favourites_rig.h"
#include "tests/vexo_vga/favourites_writers.h"

namespace {
constexpr const char* kMember = "123456";
constexpr const char* kEightFile = "/mnt/vod_tolm/collection/love123456_8.txt";

class FavouritesPage : public FavouritesRig {
protected:
    // Member 123456 with n stored songs, the page opened as the login's OK opens it.
    void open_with(int n) {
        if (n > 0) stored_favourites(kMember, 1, n);
        strcpy(g_Register_Number, kMember);
        g_registration_flag = 1;
        VGA_3th_Init_Favor(0);
        ASSERT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Favor_Proc);
    }
    size_t stored() const { return root.read(kEightFile).size() / sizeof(SONGDATA); }
    static const Rect* D() { return collection.favor_d; }
    static Rect delete_button(int row) {
        return Rect{D()[7].x + D()[9 + row].x - D()[9].x, D()[7].y + D()[9 + row].y - D()[9].y, D()[7].w, D()[7].h};
    }
    static Rect next_button(int row) {
        return Rect{D()[8].x + D()[9 + row].x - D()[9].x, D()[8].y + D()[9 + row].y - D()[9].y, D()[8].w, D()[8].h};
    }
    // Whether the back buffer shows the page background (picture 0) at the centre of r.
    static bool background_at(const Rect& r) {
        const int x = r.x + r.w / 2, y = r.y + r.h / 2;
        return at_back(x, y) == word(collection.favor_buf[0].surface, x - D()[0].x, y - D()[0].y);
    }
};

TEST_F(FavouritesPage, ThirteenSongsPageSixSixOneAndWrap) {
    open_with(13);
    snapshot("favourites_page_13_songs.png");
    EXPECT_EQ(VGA_SongTPage, 3);
    const struct {
        void (*turn)(void);
        int page, rows;
    } steps[] = {{VGA_3th_Favor_dn_key, 1, 6}, {VGA_3th_Favor_dn_key, 2, 1}, {VGA_3th_Favor_dn_key, 0, 6},
                 {VGA_3th_Favor_up_key, 2, 1}};
    for (const auto& s : steps) {
        s.turn();
        EXPECT_EQ(VGA_Current_Page, s.page);
        EXPECT_EQ(VGA_SongCLimit, s.rows);
    }
    snapshot("favourites_page_3_of_3.png");
    EXPECT_FALSE(background_at(delete_button(0)));
    for (int r = 1; r < 6; r++) {
        EXPECT_TRUE(background_at(delete_button(r))) << r;
        EXPECT_TRUE(background_at(next_button(r))) << r;
    }
    // The keys of the strip act on release over the key pressed; released elsewhere, nothing.
    pass(9, D()[4].x + 10, D()[4].y + 10);
    pass(8, 640, 20);
    EXPECT_EQ(VGA_Current_Page, 2);
    tap(collection.favor_c[4]);
    EXPECT_EQ(VGA_Current_Page, 1);
    pass(9, D()[6].x + 10, D()[6].y + 10);
    pass(8, 640, 20);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_Favor_Proc);
}

TEST_F(FavouritesPage, DeletingRewritesTheFilesAtOnce) {
    open_with(13);
    VGA_3th_Favor_dn_key();
    VGA_3th_Favor_dn_key();
    ASSERT_EQ(VGA_Current_Page, 2);
    tap(delete_button(0));  // the only song of page 3
    EXPECT_EQ(g_collection_song_count, 12);
    EXPECT_EQ(VGA_Current_Page, 1);
    EXPECT_EQ(VGA_SongTPage, 2);
    EXPECT_EQ(stored(), 12u);
    EXPECT_EQ(g_favor_save_flag, 1);

    reset_state();
    open_with(1);
    tap(delete_button(0));  // the last song
    EXPECT_EQ(g_collection_song_count, 0);
    EXPECT_EQ(VGA_SongCLimit, 0);
    EXPECT_EQ(stored(), 0u);
    snapshot("favourites_page_empty.png");
    EXPECT_TRUE(background_at(delete_button(0)));
    // Home from the bar frees the pictures without a save: the file already holds the change.
    VGA_3th_Favor_buf_read(1);
    EXPECT_EQ(stored(), 0u);
}

// With no song the page says so between its two columns of rows, in the UI language: for a new
// member and once the last song is deleted.
TEST_F(FavouritesPage, AnEmptyListSaysSo) {
    const struct {
        const char* name;
        int songs;
        char language;
    } cases[] = {{"new_member", 0, '0'}, {"last_deleted", 1, '0'}, {"new_member_cht", 0, '1'}, {"new_member_english", 0, '2'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_state();
        g_SetupData.Language = c.language;
        g_Language_Index = c.language - '0';
        open_with(c.songs);
        if (c.songs > 0) tap(delete_button(0));
        ASSERT_EQ(VGA_SongListCount, 0);
        // The gap between the columns, at the list's middle height.
        const Rect* d = D();
        const Rect gap = {d[9].x + d[9].w, (d[9].y + d[13].y + d[13].h) / 2 - 12, d[10].x - d[9].x - d[9].w, 24};
        int words = 0;
        for (int y = gap.y; y < gap.y + gap.h; y++)
            for (int x = gap.x; x < gap.x + gap.w; x++)
                words += at_screen(x, y) != word(collection.favor_buf[0].surface, x - d[0].x, y - d[0].y);
        EXPECT_GT(words, 200);
        snapshot((std::string("favourites_page_empty_") + c.name + ".png").c_str());
        VGA_3th_Favor_buf_read(1);
    }
}

TEST_F(FavouritesPage, AddingTipsAndTheLimit) {
    use_numbered(12);
    strcpy(g_Register_Number, kMember);
    g_registration_flag = 1;
    // Songs 1..209 listed: the 210th is taken and saved, the 211th refused.
    for (int i = 1; i <= 209; i++) VGA_Collection_Song_List[g_collection_song_count++] = song_of(5000 + i, "x", "y", '1');
    const struct {
        int index;
        int count;
        size_t tip_bytes;  // the tip's width is 12 pixels a byte
        bool saved;
    } cases[] = {
        {11, 210, 0, true},   // "[00000012已收藏]": 1 + 8 + 6 + 1 bytes
        {10, 210, 10, false}, // "收藏夹已满"
    };
    const size_t added_tip = 1 + 8 + strlen(VGA_3th_other_string[9][0]) + 1;
    for (const auto& c : cases) {
        g_time_out_3th = -1;
        std::filesystem::remove(root.host(kEightFile));
        VGA_3th_Collection_Add(c.index);
        EXPECT_EQ(g_collection_song_count, c.count);
        EXPECT_EQ(g_tip_rect_3th.w, 12 * (int)(c.tip_bytes ? c.tip_bytes : added_tip));
        EXPECT_EQ(root.exists(kEightFile), c.saved);
        EXPECT_EQ(g_tip_rect_3th.x + g_tip_rect_3th.w, 690);  // the end of the title row, over no tile
        EXPECT_EQ(g_tip_rect_3th.y, 76);
    }
    EXPECT_STREQ(VGA_3th_other_string[10][0], "\xCA\xD5\xB2\xD8\xBC\xD0\xD2\xD1\xC2\xFA");  // 收藏夹已满
    EXPECT_STREQ(VGA_3th_other_string[10][2], "Collection full");

    // Listed or new, on the chart page and on this page.
    g_collection_song_count = 3;
    VGA_Collection_Song_List[0] = records[0];
    const struct {
        void (*page)(int);
        int index;
        int count;
        const char* word;
        int x, y;
    } tips[] = {
        {VGA_3th_Init_Top, 0, 3, VGA_3th_other_string[8][0], 65, 141},     // listed
        {VGA_3th_Init_Favor, 1, 4, VGA_3th_other_string[9][0], 100, 70},   // new
    };
    for (const auto& t : tips) {
        VEXO_CUR_INIT_PROC = t.page;
        std::filesystem::remove(root.host(kEightFile));
        VGA_3th_Collection_Add(t.index);
        EXPECT_EQ(g_collection_song_count, t.count);
        EXPECT_EQ(root.exists(kEightFile), t.count == 4);
        EXPECT_EQ(g_tip_rect_3th.w, 12 * (int)(1 + 8 + strlen(t.word) + 1));
        EXPECT_EQ(g_tip_rect_3th.x, t.x);
        EXPECT_EQ(g_tip_rect_3th.y, t.y);
    }
}

TEST_F(FavouritesPage, RowOrdersAndPlayNextLeaveTheListAlone) {
    ring(0, 1);  // a song plays
    open_with(3);
    tap(D()[9].x + 20, D()[9].y + 20);
    ASSERT_EQ(OrderSongCount, 2);
    EXPECT_EQ(memcmp(g_Play_List[1].SongNo, VGA_Collection_Song_List[0].SongNo, 8), 0);
    tap(next_button(2));
    ASSERT_EQ(OrderSongCount, 3);
    const int second = play_list_next(g_cur_point), third = play_list_next(second);
    EXPECT_EQ(memcmp(g_Play_List[second].SongNo, VGA_Collection_Song_List[2].SongNo, 8), 0);
    EXPECT_EQ(memcmp(g_Play_List[third].SongNo, VGA_Collection_Song_List[0].SongNo, 8), 0);
    EXPECT_EQ(g_collection_song_count, 3);
}

// A row lit by its tap, put out by the next, and a play-next button lit by its tap: every row
// keeps its buttons on the screen, as the page drew them.
TEST_F(FavouritesPage, RowsKeepTheirButtonsThroughTapsAndHighlights) {
    ring(0, 1);
    open_with(3);
    // The middle of a button, clear of its rounded corners.
    const auto middle = [](const Rect& b) { return screen_area(Rect{b.x + 10, b.y + 10, b.w - 20, b.h - 20}); };
    std::vector<uint32_t> drawn[3][2];
    for (int r = 0; r < 3; r++) {
        drawn[r][0] = middle(next_button(r));
        drawn[r][1] = middle(delete_button(r));
    }
    const struct {
        const char* step;
        Rect at;
        int lit_next;  // the row whose play-next button the tap leaves lit, -1 none
    } steps[] = {
        {"row 0 ordered", Rect{D()[9].x + 10, D()[9].y + 10, 20, 20}, -1},
        {"row 1 ordered", Rect{D()[10].x + 10, D()[10].y + 10, 20, 20}, -1},
        {"row 2 played next", next_button(2), 2},
        {"row 2 ordered", Rect{D()[11].x + 10, D()[11].y + 10, 20, 20}, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        tap(s.at);
        for (int r = 0; r < 3; r++) {
            if (r != s.lit_next) {
                EXPECT_EQ(middle(next_button(r)), drawn[r][0]) << "play next, row " << r;
            }
            EXPECT_EQ(middle(delete_button(r)), drawn[r][1]) << "delete, row " << r;
        }
    }
    snapshot("favourites_rows_keep_buttons.png");
    EXPECT_EQ(OrderSongCount, 5);
}

TEST_F(FavouritesPage, WheelPagesOnlyOverTheListAndEatsKeys) {
    open_with(13);
    const struct {
        int x, y, key, page;
    } cases[] = {{20, 100, 181, 0}, {D()[9].x + 10, D()[9].y + 10, 181, 1}, {D()[9].x + 10, D()[9].y + 10, 178, 0},
                 {D()[9].x + 10, D()[9].y + 10, 33, 0}};
    for (const auto& c : cases) {
        g_keyflag = c.key;
        Box_Key_Borad = (uint8_t)c.key;
        g_cur_mousex = c.x;
        g_cur_mousey = c.y;
        VGA_3th_Favor_Proc();
        g_keyflag = 0;
        EXPECT_EQ(VGA_Current_Page, c.page) << c.key;
        EXPECT_EQ(Box_Key_Borad, 0);
    }
}

TEST_F(FavouritesPage, ReopeningAndLeaving) {
    open_with(2);
    const NEXUS_SurfaceHandle first = collection.favor_buf[0].surface;
    VGA_3th_Init_Favor(0);  // the open page's init again: the old pictures go first
    EXPECT_NE(collection.favor_buf[0].surface, nullptr);
    (void)first;
    const int backs = g_page_back_calls;
    g_favor_save_flag = 1;
    std::filesystem::remove(root.host(kEightFile));
    VGA_3th_MyFavor_esc(0);
    EXPECT_EQ(g_page_back_calls, backs + 1);
    EXPECT_EQ(VEXO_ESC_PROC, shell_test_back);
    EXPECT_EQ(g_favor_save_flag, 0);
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(collection.favor_buf[0].surface, nullptr);
    EXPECT_EQ(g_registration_flag, 1);  // still logged in
}

}  // namespace

// The TV deletes a favourite while the page shows them all: the delete button of a row drawn
// before removes the song the row showed, wherever it stands now, or nothing once it is gone.
TEST_F(FavouritesPage, ARowRemovesTheSongItShowedAfterTheTvDeletedOne) {
    using namespace favourites_writers;
    const ManualClock clock;  // a tap within the settle time of a followed row, on any host
    // Followed: the main loop's pass saw the change before the tap and rebuilt the rows.
    for (const bool followed : {false, true})
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + (followed ? ", rows followed first" : ""));
        reset_state();
        open_with(kFavourites);
        VGA_Current_Page = c.tapped / 6;
        VGA_3th_SongList_favor(0);
        const std::vector<std::string> before = numbers();
        tv_deletes(c.removed);
        ASSERT_EQ(g_collection_song_count, kFavourites - 1);
        // Followed, a row whose song just changed under the guest's eyes is no edit.
        const std::vector<std::string> tv_left = numbers();
        const int pages_left = ((int)tv_left.size() + 6 - 1) / 6;
        const bool moved = c.tapped / 6 >= pages_left || tv_left[(size_t)c.tapped] != before[(size_t)c.tapped];
        if (followed) {
            favor_page_follow();
            EXPECT_EQ(VGA_SongListCount, kFavourites - 1);
        }
        tap(delete_button(c.tapped % 6));
        const std::vector<std::string> left = followed && moved ? tv_left : expected(before, c);
        EXPECT_EQ(numbers(), left);
        EXPECT_EQ(VGA_SongListCount, (int)left.size()) << "the page shows the list as it is";
        Vexo_VGA_Make_Collection_List(kMember);
        EXPECT_EQ(numbers(), left) << "saved";
    }
}

// The same on a row's order: the song the row showed is ordered, or nothing once it is gone.
TEST_F(FavouritesPage, ARowOrdersTheSongItShowedAfterTheTvDeletedOne) {
    using namespace favourites_writers;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        reset_state();
        ring(0, 1);  // a song plays
        open_with(kFavourites);
        VGA_Current_Page = c.tapped / 6;
        VGA_3th_SongList_favor(0);
        const std::string showed = numbers()[(size_t)c.tapped];
        tv_deletes(c.removed);
        const Rect row = D()[9 + c.tapped % 6];
        tap(row.x + 20, row.y + 20);
        if (c.tapped == c.removed) {
            EXPECT_EQ(OrderSongCount, 1);
            continue;
        }
        ASSERT_EQ(OrderSongCount, 2);
        EXPECT_EQ(std::string(g_Play_List[play_list_next(g_cur_point)].SongNo, 8), showed);
    }
}
