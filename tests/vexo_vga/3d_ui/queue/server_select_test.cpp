// Queueing cloud songs for download from a 3-D list: the queue and its file, the refusals with
// their tips, and the tile that flies to the bar.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/settings/settings_store.h"
#include "net/ftp_server.h"
#include "platform/host/plat_mount.h"
#include "strings/vexo_all_strings.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/browse/song_list_rig.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"

namespace {
constexpr const char* kQueueFile = "/mnt/vod_tolm/vexo_download_list.txt";

class ServerSelect : public SongListRig {
protected:
    void SetUp() override {
        SongListRig::SetUp();
        g_Language_Index = 2;  // English tips tell rows 23 and 24 apart by their widths
        g_time_out_3th = -1;
        Change_Message();  // the tips' texts in that language
        use_songs({song_of(50000001, "cloud1", "who", '1', true), song_of(50000002, "cloud2", "who", '1', true),
                   song_of(0, "bad", "who", '1', true)});
        memcpy(records[2].SongNo, "1234567X", 8);
        records[0].LF[0] = (char)0xFF;  // the server's new-song mark
    }
    void TearDown() override {
        memset(g_Down_List, 0, sizeof g_Down_List);
        FtpDownSongCount = 0;
        Ftp_Palm_DownLoad_Flag = 0;
        g_time_out_3th = -1;
        g_Language_Index = 0;
        SongListRig::TearDown();
    }
    // Songs 1..n queued, the file as the download thread keeps it.
    void fill(int n) {
        FtpDownSongCount = (uint16_t)n;
        for (int i = 0; i < n; i++) g_Down_List[i] = song_of(i + 1, "queued", "who", '1');
        root.write(kQueueFile, std::string((const char*)g_Down_List, sizeof(SONGDATA) * n));
    }
    std::vector<std::string> queue_file() const {
        const std::string bytes = root.read(kQueueFile);
        std::vector<std::string> out;
        for (size_t at = 0; at + sizeof(SONGDATA) <= bytes.size(); at += sizeof(SONGDATA)) out.push_back(bytes.substr(at, 68));
        return out;
    }
    static int tip_width(int row) { return 12 * (int)strlen(VGA_3th_other_string[row][2]); }
};
}  // namespace

// Where the song goes: at the end, or right behind the song being downloaded.
TEST_F(ServerSelect, AppendAndPriorityPlaces) {
    struct Case {
        int queued, xmode, entry;
    } cases[] = {{0, 0, 0}, {3, 0, 3}, {0, 1, 0}, {1, 1, 1}, {3, 1, 1}, {998, 1, 1}};
    for (const Case& c : cases) {
        fill(c.queued);
        Ftp_Palm_DownLoad_Flag = 0;
        Vexo_VGA_Server_Select_Song_3th(1, c.xmode);
        ASSERT_EQ(FtpDownSongCount, c.queued + 1) << c.queued << " " << c.xmode;
        EXPECT_EQ(std::string(g_Down_List[c.entry].SongNo, 8), "50000002") << c.queued << " " << c.xmode;
        if (c.queued > 0) { EXPECT_EQ(std::string(g_Down_List[0].SongNo, 8), "00000001"); }
        const std::vector<std::string> file = queue_file();
        ASSERT_EQ(file.size(), (size_t)c.queued + 1);
        EXPECT_EQ(file[c.entry].substr(0, 8), "50000002");
        EXPECT_EQ(file.back().substr(0, 8), std::string(g_Down_List[c.queued].SongNo, 8));
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag, 1);
        EXPECT_GE(g_time_out_3th, 0) << "the tip says it was queued";
        EXPECT_EQ(g_tip_rect_3th.w, tip_width(30));
    }
}

// The record queued: the new-song mark becomes CR; with songs added as local the cloud mark goes.
TEST_F(ServerSelect, QueuedRecordMarks) {
    for (char add_local : {0, 1}) {
        fill(0);
        g_basic_setting.CloudAddLocalFlag = add_local;
        Vexo_VGA_Server_Select_Song_3th(0, 0);
        const std::string stored((const char*)&g_Down_List[0], 68), file = queue_file().at(0);
        EXPECT_EQ(stored, file);
        EXPECT_EQ(stored[66], '\r');
        EXPECT_EQ(stored[62], add_local ? '\0' : 'S');
    }
}

// Refusals: a full queue and a song already queued show their tips (nothing while one shows);
// a number that is not eight digits is refused without a tip.
TEST_F(ServerSelect, RefusalsAndTheirTips) {
    fill(FTP_DOWN_LIST_MAX);
    Vexo_VGA_Server_Select_Song_3th(0, 1);
    EXPECT_EQ(FtpDownSongCount, FTP_DOWN_LIST_MAX);
    ASSERT_GE(g_time_out_3th, 0);
    EXPECT_EQ(g_tip_rect_3th.w, tip_width(TIP_DOWNLOADS_FULL));
    // At the end of the title row, left of the search keys (at 700), over no tile.
    EXPECT_EQ(g_tip_rect_3th.x + g_tip_rect_3th.w, 690);
    EXPECT_EQ(g_tip_rect_3th.y, 76);
    snapshot("server_select_tip_full.png");
    const long long shown = g_time_out_3th;
    plat_clock_advance_us(1000000);
    plat_graphics2d_record(true);
    Vexo_VGA_Server_Select_Song_3th(0, 1);  // within the tip's 3 s: nothing drawn
    EXPECT_EQ(g_time_out_3th, shown);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    plat_graphics2d_record(false);

    for (int downloading : {0, 1}) {
        fill(2);
        g_Down_List[downloading] = records[1];
        g_time_out_3th = -1;
        Vexo_VGA_Server_Select_Song_3th(1, 0);
        EXPECT_EQ(FtpDownSongCount, 2);
        ASSERT_GE(g_time_out_3th, 0);
        EXPECT_EQ(g_tip_rect_3th.w, tip_width(TIP_ALREADY_QUEUED));
    }

    fill(0);
    g_time_out_3th = -1;
    CaptureFd out(1);
    Vexo_VGA_Server_Select_Song_3th(2, 0);
    EXPECT_EQ(out.finish(), "Song No Error \n ");
    EXPECT_EQ(FtpDownSongCount, 0);
    EXPECT_LT(g_time_out_3th, 0);
}

// A data disk without room for the queue's file: the queue and its file keep the songs queued
// before, whole (a restart still downloads them), the song is not queued, and the tip says why.
TEST_F(ServerSelect, AFullDiskKeepsTheQueueAndItsFileAndSaysSo) {
    for (int xmode : {0, 1}) {
        SCOPED_TRACE(xmode);
        fill(2);
        const std::vector<std::string> before = queue_file();
        Ftp_Palm_DownLoad_Flag = 0;
        g_time_out_3th = -1;
        plat_mount_set_space("/mnt/vod_tolm", 0, 1ull << 30);
        Vexo_VGA_Server_Select_Song_3th(1, xmode);
        const int said = 12 * (int)strlen(setting_unsaved_text());  // the disk full's words
        plat_mount_clear_space();
        EXPECT_EQ(queue_file(), before);
        EXPECT_EQ(FtpDownSongCount, 2);
        EXPECT_EQ(std::string(g_Down_List[1].SongNo, 8), "00000002");
        EXPECT_EQ(Ftp_Palm_DownLoad_Flag, 0);
        ASSERT_GE(g_time_out_3th, 0);
        EXPECT_EQ(g_tip_rect_3th.w, said);
    }
}

// The fly: no frame within 40 px of the target, at most 20 frames, one more per 40 px.
TEST_F(ServerSelect, FlyFramesByDistance) {
    comm.pos_s[14] = {1000, 600, 60, 60};
    struct Case {
        Rect tile;
        int frames;
    } cases[] = {
        {{1015, 583, 100, 100}, 1},  // r0 (1005, 578), target (1030, 622): 50 px
        {{1025, 620, 100, 100}, 0},  // 2 px
        {{975, 500, 100, 100}, 3},   // (965, 495) to (1030, 622): 142 px
        {{10, 10, 100, 100}, 20},
    };
    for (const Case& c : cases) {
        song.sl_c[0] = song.sl_c[4] = c.tile;
        EXPECT_EQ(vga_3th_fly_tile(4, 14), c.frames) << c.tile.x;
    }
}
