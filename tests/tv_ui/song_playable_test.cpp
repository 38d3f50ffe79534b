// Whether a song can play, asked for a new order and for an entry of the list: every row of the
// answer over a small catalogue with media on one drive.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/delete_tool.h"
#include "support/song_media.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "tv_ui/play_list.h"
#include "tv_ui/song_playable.h"

namespace {
// Songs 1..4 local with their media, 5 local without, 9 only in the cloud.
struct SongPlayableTest : ::testing::Test {
    TestRoot root;
    std::vector<SONGDATA> catalogue;

    void SetUp() override {
        for (int no : {1, 2, 3, 4, 5, 9}) catalogue.push_back(test_song_record(no));
        g_SongData = catalogue.data();
        g_local_song_cnt = 5;
        g_CloudCount = 1;
        put_song_media(root, catalogue.data(), 4);
        OrderSongCount = 0;
        g_cur_point = g_save_point = 0;
        SONG_LIMIT = PLAY_LIST_ROWS;
    }
    void TearDown() override {
        g_delete_marks_live = false;
        g_SongData = nullptr;
        g_local_song_cnt = g_CloudCount = 0;
        OrderSongCount = 0;
        g_cur_point = g_save_point = 0;
        SONG_LIMIT = PLAY_LIST_ROWS;
    }
    void marks(int no, uint8_t bits) { catalogue[no - 1].Reserved[1] = (char)bits; }
    // A ring of count entries, full at its limit.
    static void fill_ring(int count, int limit) {
        SONG_LIMIT = (uint16_t)limit;
        OrderSongCount = (uint16_t)count;
        g_cur_point = 0;
        g_save_point = count % limit;
    }
};

TEST_F(SongPlayableTest, EveryRowOfTheAnswer) {
    const unsigned ORDER = SONG_ASK_ORDER | SONG_ASK_DRIVES, PICK = SONG_ASK_DRIVES, LISTED = 0;
    const struct {
        const char* name;
        const char* no;
        bool tool_open;  // the deletion tool's marks are read
        int full_at;     // the list's limit when it is full, 0 for room
        SongPlay order, pick, listed;
    } cases[] = {
        {"a song with its media plays", "00000001", false, 0, SongPlay::Plays, SongPlay::Plays, SongPlay::Plays},
        {"an unknown number", "00000777", false, 0, SongPlay::NoSong, SongPlay::NoFile, SongPlay::Plays},
        {"a cloud-only song is downloaded, not ordered", "00000009", false, 0, SongPlay::CloudOnly, SongPlay::NoFile,
         SongPlay::Plays},
        {"deleted in the tool", "00000002", true, 0, SongPlay::Deleted, SongPlay::Deleted, SongPlay::Deleted},
        {"picked in the tool: no new order, an entry still plays", "00000003", true, 0, SongPlay::Picked,
         SongPlay::Plays, SongPlay::Plays},
        {"the marks of a loaded list are no marks once the tool is left", "00000002", false, 0, SongPlay::Plays,
         SongPlay::Plays, SongPlay::Plays},
        {"no media on any drive", "00000005", false, 0, SongPlay::NoFile, SongPlay::NoFile, SongPlay::Plays},
        {"a full list takes no order", "00000001", false, PLAY_LIST_ROWS, SongPlay::ListFull, SongPlay::Plays,
         SongPlay::Plays},
        {"a full coin-mode list", "00000004", false, PLAY_LIST_COIN_LIMIT, SongPlay::ListFull, SongPlay::Plays,
         SongPlay::Plays},
    };
    marks(2, DELETE_MARK_PICKED | DELETE_MARK_DELETED);
    marks(3, DELETE_MARK_PICKED);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_delete_marks_live = c.tool_open;
        if (c.full_at != 0)
            fill_ring(c.full_at, c.full_at);
        else
            fill_ring(0, PLAY_LIST_ROWS);
        SongPlayable found;
        EXPECT_EQ(song_playable(c.no, ORDER, &found), c.order) << song_play_reason(c.order);
        if (c.order == SongPlay::Plays) {
            EXPECT_EQ(std::string(found.rec.SongNo, 8), c.no);
            EXPECT_NE(std::string(found.file).find(std::string(c.no).substr(3)), std::string::npos) << found.file;
        }
        EXPECT_EQ(song_playable(c.no, PICK), c.pick);
        EXPECT_EQ(song_playable(c.no, LISTED), c.listed);
    }
}

// The list drops the waiting entries the tool deleted, not the playing one and not a song only
// picked; the count and the ring's ends stay whole.
TEST_F(SongPlayableTest, TheListDropsTheWaitingSongsTheToolDeleted) {
    for (int no = 1; no <= 5; no++) marks(no, 0);  // the tool's opening clears the loaded bytes
    marks(2, DELETE_MARK_PICKED | DELETE_MARK_DELETED);
    marks(3, DELETE_MARK_PICKED);
    g_delete_marks_live = true;
    const std::vector<int> before = {2, 1, 2, 3, 2, 4};
    SONG_LIMIT = PLAY_LIST_ROWS;
    g_cur_point = PLAY_LIST_ROWS - 2;  // across the ring's end
    for (size_t k = 0; k < before.size(); k++)
        g_Play_List[(g_cur_point + k) % PLAY_LIST_ROWS] = test_song_record(before[k]);
    OrderSongCount = (uint16_t)before.size();
    g_save_point = (int)((g_cur_point + before.size()) % PLAY_LIST_ROWS);

    const PlayListDropped dropped = play_list_drop_unplayable();
    EXPECT_EQ(dropped.count, 2);
    EXPECT_FALSE(dropped.next_changed);
    std::vector<int> after;
    for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = play_list_next(i))
        after.push_back(std::stoi(std::string(g_Play_List[i].SongNo, 8)));
    EXPECT_EQ(after, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ((g_save_point - g_cur_point + PLAY_LIST_ROWS) % PLAY_LIST_ROWS, OrderSongCount);

    g_delete_marks_live = false;  // the tool left: nothing more goes
    EXPECT_EQ(play_list_drop_unplayable().count, 0);
}
}  // namespace
