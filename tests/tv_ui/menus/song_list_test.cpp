// The TV song list under the remote's keys: pages and windows, ordering (appended and first),
// the full ring, collecting, and back to the screen the list came from.
#include "tv_ui/menus/list_keys_rig.h"

namespace {
using SongListKeys = ListKeysRig;

TEST_F(SongListKeys, PagesOfSixAndSeven) {
    open_songs(6);
    EXPECT_EQ(SongTPage, 1);
    press(NEXT_PAGE);
    press(PREVIOUS_PAGE);
    EXPECT_EQ(SongNPage, 0);
    EXPECT_EQ(SongCLimit, 6);
    songs.clear();
    song_strokes.clear();
    open_songs(7);
    press(NEXT_PAGE);
    EXPECT_EQ(SongNPage, 1);
    EXPECT_EQ(SongCLimit, 1);
    press('2');  // no second row here
    EXPECT_EQ(OrderSongCount, 0);
    press('1');
    EXPECT_EQ(queue(), std::vector<int>{10006});
    press(NEXT_PAGE);  // wraps to the first page
    EXPECT_EQ(SongNPage, 0);
    press(PREVIOUS_PAGE);
    EXPECT_EQ(SongNPage, 1);
}

TEST_F(SongListKeys, Page17LoadsTheSecondWindowOnce) {
    open_songs(200);
    // Names changed in the catalogue show only in a window loaded after the change.
    for (auto& s : songs) s.SongName[0] = 'Z';
    for (int page = 2; page <= 16; page++) press(NEXT_PAGE);
    EXPECT_EQ(SongNPage, 15);
    EXPECT_EQ(SongAPage, 0);
    EXPECT_EQ(g_SongList[95].SongName[0], 'N');
    press(NEXT_PAGE);
    EXPECT_EQ(SongAPage, 1);
    EXPECT_EQ(song_no(g_SongList[0]), 10096);  // the 97th song
    EXPECT_EQ(song_no(g_SongList[95]), 10191);
    EXPECT_EQ(g_SongList[0].SongName[0], 'Z');
    press('1');
    EXPECT_EQ(queue(), std::vector<int>{10096});
    // Back before the first page: the last page, in the third window.
    for (int page = 17; page > 1; page--) press(PREVIOUS_PAGE);
    press(PREVIOUS_PAGE);
    EXPECT_EQ(SongNPage, 33);
    EXPECT_EQ(SongAPage, 2);
    EXPECT_EQ(SongCLimit, 2);
}

TEST_F(SongListKeys, InsertFirstIntoAnEmptyListAndBehindThePlayingSong) {
    open_songs(6);
    g_cur_point = g_save_point = 5;
    press(INSERT);
    EXPECT_EQ(Insert_Flag, 1);
    {
        PlayerStandIn player;
        press('3');
        EXPECT_EQ(player.taken(), std::vector<int>{NEXT_SONG});
    }
    EXPECT_EQ(g_cur_point, 4);
    EXPECT_EQ(song_no(g_Play_List[4]), 10002);
    EXPECT_EQ(Insert_Flag, 0);
    expect_valid_ring();

    ring({1, 2, 3});
    press(INSERT);
    press('5');
    EXPECT_EQ(queue(), (std::vector<int>{1, 10004, 2, 3}));
    EXPECT_EQ(Insert_Flag, 0);  // the marker goes with one order
    press('6');
    EXPECT_EQ(queue(), (std::vector<int>{1, 10004, 2, 3, 10005}));
    expect_valid_ring();
}

TEST_F(SongListKeys, TheTwoHundredthOrderFillsTheRingAndTheNextIsRefused) {
    open_songs(6);
    std::vector<int> many(199, 1);
    ring(many);
    press('1');
    EXPECT_EQ(OrderSongCount, 200);
    press(INSERT);
    press('2');
    EXPECT_EQ(OrderSongCount, 200);
    EXPECT_EQ(queue().back(), 10000);
    EXPECT_EQ(Insert_Flag, 1);  // nothing was ordered: the marker stays
    expect_valid_ring();
}

TEST_F(SongListKeys, CollectModeWithoutAMemberOpensTheLogInAndComesBack) {
    open_songs(6);
    press(LEFT);
    EXPECT_EQ(TVMenu, 8);
    EXPECT_EQ(TVMenu_Tmp, 111);
    type("24680", 0);
    press(LEFT);  // Enter
    press(OK);
    EXPECT_EQ(TVMenu, 111);
    EXPECT_EQ(g_registration_flag, 1);
    EXPECT_STREQ(g_Register_Number, "24680");
    EXPECT_EQ(MyLove_Collect, 1u);
    press('2');
    EXPECT_EQ(OrderSongCount, 0);  // collected, not ordered
    ASSERT_EQ(g_collection_song_count, 1);
    EXPECT_EQ(song_no(VGA_Collection_Song_List[0]), 10001);
    press('2');  // already collected: stored once
    EXPECT_EQ(g_collection_song_count, 1);
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/collection/love24680.txt").size(), 65u);
    // Back from the log-in page without a number returns to the list as well.
    press(LEFT);
    EXPECT_EQ(MyLove_Collect, 0u);
    press('3');
    EXPECT_EQ(queue(), std::vector<int>{10002});
}

TEST_F(SongListKeys, AFullCollectionStoresNothing) {
    open_songs(6);
    std::vector<int> full;
    for (int i = 0; i < COLLECTION_MAX; i++) full.push_back(20000000 + i);
    member("13579", full);
    const std::string before = links.root.read("/mnt/vod_tolm/collection/love13579_8.txt");
    press(LEFT);
    press('1');
    EXPECT_EQ(g_collection_song_count, COLLECTION_MAX);
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/collection/love13579_8.txt"), before);
    EXPECT_EQ(OrderSongCount, 0);
}

TEST_F(SongListKeys, BackGoesToTheScreenTheListCameFrom) {
    add_singer('1', "S1");
    add_singer('1', "S2");
    open_songs(6);
    const struct {
        uint16_t code;
        uint16_t back_to;
    } cases[] = {{111, 11}, {251, 25}, {211, 21}, {221, 22}, {231, 23}, {411, 4}, {511, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TVMenu = c.code;
        Insert_Flag = 1;
        MyLove_Collect = 1;
        press(BACK);
        EXPECT_EQ(TVMenu, c.back_to);
        EXPECT_EQ(Insert_Flag, 0);
        EXPECT_EQ(MyLove_Collect, 0u);
    }
}
}  // namespace
