#include <gtest/gtest.h>

#include "net/cloud/cloud_rows.h"
#include "platform/host/plat_fs.h"
#include "support/player_stand_in.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/restart_ahead.h"

namespace {
using Rows = std::vector<std::string>;

// Leading languages first (Mandarin "1"), then the rest; each by word count and name.
std::vector<SONGDATA> local_rows() {
    return {make_song("10000001", "AA", '1', '2'), make_song("10000002", "CC", '1', '2'),
            make_song("10000003", "BB", '4', '2'), make_song("10000004", "DD", '4', '2')};
}
}  // namespace

// Where a downloaded song lands among local and cloud rows, and what the cloud part keeps.
TEST(CloudSongComplete, PlacesTheSongInTheCatalogue) {
    struct Case {
        const char* name;
        SONGDATA song;
        std::vector<SONGDATA> cloud;
        Rows rows;
        uint32_t local, cloud_left;
    } cases[] = {
        {"after every local song, at cloud row 0", make_song("50000001", "EE", '4', '2'),
         {make_song("50000001", "EE", '4', '2'), make_song("50000002", "FF", '4', '2')},
         {"10000001", "10000002", "10000003", "10000004", "50000001", "50000002"}, 5, 1},
        {"in the leading part, from the middle of the cloud part", make_song("50000002", "BB", '1', '2'),
         {make_song("50000001", "EE", '4', '2'), make_song("50000002", "BB", '1', '2')},
         {"10000001", "50000002", "10000002", "10000003", "10000004", "50000001"}, 5, 1},
        {"not in the cloud part", make_song("60000001", "CA", '4', '2'), {make_song("50000001", "EE", '4', '2')},
         {"10000001", "10000002", "10000003", "60000001", "10000004", "50000001"}, 5, 1},
        {"same name and number as a local song", make_song("10000003", "BB", '4', '2'),
         {make_song("50000001", "EE", '4', '2'), make_song("10000003", "BB", '4', '2'), make_song("50000003", "GG", '4', '2')},
         {"10000001", "10000002", "10000003", "10000004", "50000001", "50000003"}, 4, 2},
        {"same name as a local song, other number", make_song("70000003", "BB", '4', '2'),
         {make_song("70000003", "BB", '4', '2')},
         {"10000001", "10000002", "70000003", "10000003", "10000004"}, 5, 0},
    };
    for (const Case& c : cases) {
        CloudCatalogue m;
        CloudCatalogue::load(local_rows(), c.cloud);
        SONGDATA posted = c.song;
        posted.MP3Background[2] = 'S';
        cloud_song_complete_handling(&posted);
        EXPECT_EQ(CloudCatalogue::numbers(), c.rows) << c.name;
        EXPECT_EQ(g_local_song_cnt, c.local) << c.name;
        EXPECT_EQ(g_CloudCount, c.cloud_left) << c.name;
        for (uint32_t i = 0; i < g_local_song_cnt; i++) EXPECT_NE(g_SongData[i].MP3Background[2], 'S') << c.name << i;
        // The tablet's copy of the local part follows.
        EXPECT_EQ(m.root.read("/mnt/vod_tolm/pad_song_vexo.txt").size(), g_local_song_cnt * sizeof(SONGDATA)) << c.name;
        EXPECT_EQ(Cloud_Show_Refresh_Flag, 1);
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag, 2);
        EXPECT_EQ(FtpDownCompleteCount, 1);
    }
}

// A full table: a song the cloud part does not hold pushes its last row out.
TEST(CloudSongComplete, FullTableDropsTheLastCloudRow) {
    CloudCatalogue m;
    std::vector<SONGDATA> cloud(SONG_TABLE_ROWS - 4, make_song("50000000", "ZZ", '4', '9'));
    cloud.back() = make_song("59999999", "ZZZ", '4', '9');
    CloudCatalogue::load(local_rows(), cloud);
    const SONGDATA song = make_song("60000001", "CA", '4', '2');
    cloud_song_complete_handling(&song);
    EXPECT_EQ(g_local_song_cnt, 5u);
    EXPECT_EQ(g_CloudCount, SONG_TABLE_ROWS - 5);
    EXPECT_EQ(CloudCatalogue::number(3), "60000001");
    EXPECT_EQ(CloudCatalogue::number(SONG_TABLE_ROWS - 1), "50000000");
}

// The new row gets its own stroke key; the rows that moved keep theirs.
TEST(CloudSongComplete, StrokeKeysFollowTheRows) {
    CloudCatalogue m;
    CloudCatalogue::load({make_song("10000001", "一", '1', '1'), make_song("10000002", "十二", '1', '2')},
                         {make_song("50000001", "人", '4', '1')});
    const std::string moved(g_StrokeSong + 10, 10), cloud(g_StrokeSong + 20, 10);
    const SONGDATA song = make_song("60000001", "日月", '1', '2');  // before "十二" by its bytes
    ASSERT_LT(memcmp(song.SongName, g_SongData[1].SongName, 20), 0);
    cloud_song_complete_handling(&song);
    ASSERT_EQ(CloudCatalogue::number(1), "60000001");
    EXPECT_EQ(std::string(g_StrokeSong + 20, 10), moved);
    EXPECT_EQ(std::string(g_StrokeSong + 30, 10), cloud);
    const std::string key(g_StrokeSong + 10, 10);
    EXPECT_EQ(key[0], (char)('0' + generated_strokes(0xC8D5)));  // 日
    EXPECT_EQ(key[1], (char)('0' + generated_strokes(0xD4C2)));  // 月
}

// A matched row that the server called new loses the mark; the tablet's list is rewritten.
TEST(CloudSongComplete, MatchedServerNewRowLosesItsMark) {
    CloudCatalogue m;
    std::vector<SONGDATA> local = local_rows();
    local[2].LF[0] = (char)0xFF;
    CloudCatalogue::load(local, {});
    plat_remove("/mnt/vod_tolm/pad_newsong_server.txt");
    cloud_song_complete_handling(&local[2]);
    EXPECT_EQ(g_SongData[2].LF[0], '\r');
    EXPECT_EQ(g_local_song_cnt, 4u);
    EXPECT_TRUE(m.root.exists("/mnt/vod_tolm/pad_newsong_server.txt"));
}

// The song joins the catalogue list of the download disk in the form its number asks for.
TEST(CloudSongComplete, DiskListByNumberForm) {
    struct Case {
        const char* number;
        const char* list;
        size_t bytes;
    } cases[] = {{"00012345", "song_vexo.txt", 65}, {"12345678", "song_vexo_8.txt", 173}};
    for (const Case& c : cases) {
        CloudCatalogue m;
        empty_catalogue(2, true);
        hard_msg.HardDisk = 2;
        CloudCatalogue::load(local_rows(), {});
        m.root.write("/mnt/net2/vod_tolm/NewAddSong_8.txt", "");
        const SONGDATA song = make_song(c.number, "NEW", '1', '3');
        cloud_song_complete_handling(&song);
        const std::string list = m.root.read(std::string("/mnt/net2/vod_tolm/") + c.list);
        ASSERT_EQ(list.size(), c.bytes) << c.number;
        EXPECT_EQ(list.substr(0, c.bytes == 65 ? 5 : 8), std::string(c.number).substr(c.bytes == 65 ? 3 : 0));
        EXPECT_EQ(m.root.read("/mnt/net2/vod_tolm/NewAddSong_8.txt").substr(0, 8), c.number);
        EXPECT_TRUE(m.root.read("/mnt/net1/vod_tolm/" + std::string(c.list)).empty()) << c.number;
    }
}

// The touch list names the same songs after the rows moved.
TEST(CloudSongComplete, ListIndicesFollowTheMovedRows) {
    CloudCatalogue m;
    CloudCatalogue::load(local_rows(), {make_song("50000001", "EE", '4', '2')});
    g_SongBuffer = g_SongData;
    VGA_SongListCount = 3;
    search_song_result[0] = 0;  // AA, before the new row
    search_song_result[1] = 2;  // BB, moves up
    search_song_result[2] = 4;  // the cloud row EE, moves up
    const SONGDATA song = make_song("60000001", "AB", '4', '2');
    cloud_song_complete_handling(&song);
    EXPECT_EQ(CloudCatalogue::number(search_song_result[0]), "10000001");
    EXPECT_EQ(CloudCatalogue::number(search_song_result[1]), "10000003");
    EXPECT_EQ(CloudCatalogue::number(search_song_result[2]), "50000001");
}

// Into the play list: the first song starts at once, the second refreshes the next-song text;
// nothing starts while a setup screen is open; a full ring keeps the song out with a tip.
TEST(CloudSongComplete, JoinsThePlayList) {
    CloudCatalogue m;
    CloudCatalogue::load(local_rows(), {});
    {
        PlayerStandIn player;
        F9_Flag = 1;
        const SONGDATA first = make_song("60000001", "FIRST");
        ftp_Download_Complete_To_Order_List(&first);
        EXPECT_EQ(OrderSongCount, 1);
        EXPECT_EQ(std::string(g_Play_List[0].SongNo, 8), "60000001");
        EXPECT_EQ(F9_Flag, 0);
        EXPECT_EQ(player.taken(), std::vector<int>{25});

        // The second song starts the marquee with the next song's name, unless a TV menu is up.
        for (uint8_t menu : {1, 0}) {
            CloudCatalogue::ring(1);
            MainMenu_Flag = menu;
            g_Marquee_Mode = 1;
            g_Marquee_Flag = MARQUEE_IDLE;
            const SONGDATA second = make_song("60000002", "SECOND");
            ftp_Download_Complete_To_Order_List(&second);
            EXPECT_EQ(OrderSongCount, 2);
            EXPECT_EQ(g_Marquee_Flag, menu ? MARQUEE_IDLE : MARQUEE_RUNNING) << (int)menu;
        }
        g_Marquee_Mode = 0;
        g_Marquee_Flag = MARQUEE_IDLE;
        EXPECT_EQ(player.taken(), std::vector<int>{25});
    }
    CloudCatalogue::ring(0);
    vga_setup_flag = 1;
    {
        PlayerStandIn player;
        const SONGDATA song = make_song("60000003", "SETUP");
        ftp_Download_Complete_To_Order_List(&song);
        EXPECT_EQ(OrderSongCount, 1);
        EXPECT_TRUE(player.taken().empty());
    }
    vga_setup_flag = 0;
    for (int limit : {PLAY_LIST_ROWS, (int)PLAY_LIST_COIN_LIMIT}) {
        CloudCatalogue::ring(limit, limit);
        g_time_out_3th = -1;
        const SONGDATA song = make_song("60000004", "FULL");
        ftp_Download_Complete_To_Order_List(&song);
        EXPECT_EQ(OrderSongCount, limit);
        EXPECT_GE(g_time_out_3th, 0) << limit;  // the tip shows
        EXPECT_EQ(g_tip_rect_3th.x + g_tip_rect_3th.w, 690);  // the end of the title row
        EXPECT_EQ(g_tip_rect_3th.y, 76);
    }
    // A tip already showing stays as it is.
    g_time_out_3th = 5;
    const SONGDATA song = make_song("60000005", "FULL");
    ftp_Download_Complete_To_Order_List(&song);
    EXPECT_EQ(g_time_out_3th, 5);
}

// Once a restart without the list is certain, a song whose download ends stays out of the list
// (the guests were told the list ends): nothing starts; once the restart is called off it is
// ordered again.
TEST(CloudSongComplete, ARestartWithoutTheListKeepsAFinishedSongOutOfIt) {
    CloudCatalogue m;
    CloudCatalogue::load(local_rows(), {});
    PlayerStandIn player;
    F9_Flag = 1;
    restart_ahead_begin("a test's update");
    const SONGDATA song = make_song("60000001", "LATE");
    ftp_Download_Complete_To_Order_List(&song);
    EXPECT_EQ(OrderSongCount, 0);
    EXPECT_TRUE(player.taken().empty());
    restart_ahead_lift();
    ftp_Download_Complete_To_Order_List(&song);
    EXPECT_EQ(OrderSongCount, 1);
    F9_Flag = 0;
}

// With the ring full the song still becomes local and joins the completed list.
TEST(CloudSongComplete, FullRingStillFilesTheSong) {
    CloudCatalogue m;
    CloudCatalogue::load(local_rows(), {make_song("50000001", "EE", '4', '2')});
    CloudCatalogue::ring(PLAY_LIST_ROWS);
    const SONGDATA song = make_song("50000001", "EE", '4', '2');
    cloud_song_complete_handling(&song);
    EXPECT_EQ(g_local_song_cnt, 5u);
    EXPECT_EQ(FtpDownCompleteCount, 1);
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/vexo_cloud_complete_list.txt").size(), sizeof(SONGDATA));
    EXPECT_EQ(OrderSongCount, PLAY_LIST_ROWS);
}
