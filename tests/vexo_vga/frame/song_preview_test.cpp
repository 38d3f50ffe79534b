/*
 * Checks how a preview request picks its file, starts or stops the player and places its window.
 * The tests write song files under a test root holding two mounted drives, call
 * Vexo_Set_Vga_Preview, then read the outcome from globals such as the chosen path,
 * g_vga_preview_flag and the tip timer. A PreviewPlayer is created before the request: its
 * argument is the flag value a started request ends with, and it counts starts and stops. The
 * globals outlive a test, so SetUp resets them.
 */
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "core/setup.h"
#include "playback/preview_player.h"
#include "vexo_vga/frame/preview_player_stub.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/vga_pages.h"

namespace {
// File names drop the leading zeros, and the first digits pick the directories: 00012345 is 12345
// under song/1/23/. 00012346 falls in the same directory.
char kSong[] = "00012345";
char kOther[] = "00012346";
const std::string kDir1 = "/mnt/net1/song/1/23/", kDir2 = "/mnt/net2/song/1/23/";

class SongPreview : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        root.write("/tmp/mount_count", "2");
        g_MountCount = 2;
        g_SetupData.Language = '2';
        g_vga_preview_flag = 0;
        // The tests read -1 as "no tip": another value after a request means that a tip was put
        // up.
        g_tip_time_out = -1;
        g_play_preview_path[0] = '\0';
        pip_open_flag = 0;
        g_preview_wait_ms = 2000;
    }
    void TearDown() override {
        g_vga_preview_flag = 0;
        TouchScreen::TearDown();
    }
};

// The drive counts before the file type, so an avi on drive 1 beats a wmv on drive 2. The "sd"
// files of both drives still come before the full song, even one on drive 1.
TEST_F(SongPreview, PreviewFileOfTheFirstDriveWinsThenTheSongFileItself) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string want;
    } cases[] = {
        {"avi on 1 beats wmv on 2", {kDir2 + "12345sd.wmv", kDir1 + "12345sd.avi"}, kDir1 + "12345sd.avi"},
        {"preview file beats song file", {kDir1 + "12345.mpg", kDir2 + "12345sd.wmv"}, kDir2 + "12345sd.wmv"},
        {"dat song previews itself", {kDir2 + "12345.DAT"}, kDir2 + "12345.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root.host("/mnt/net1"));
        std::filesystem::remove_all(root.host("/mnt/net2"));
        for (const std::string& f : c.files) root.write(f, "x");
        {
            PreviewPlayer player(3);
            Vexo_Set_Vga_Preview(kSong, 1, 0);
        }
        EXPECT_STREQ(g_play_preview_path, c.want.c_str());
        EXPECT_EQ(g_vga_preview_flag, 3);
        EXPECT_EQ(g_proc_preview_flag, 1);
        EXPECT_EQ(g_preview_song_index, 11);
        // A request for a song already running stops it, and the cases all use kSong, so the flag
        // goes back to 0 between them.
        g_vga_preview_flag = 0;
    }
}

TEST_F(SongPreview, AudioOnlyOrMissingSongsShowATipAndRequestNothing) {
    struct Case {
        const char* file;  // none when null
        int flag;
    } cases[] = {{"12345.mp3", -3}, {"12345.wav", -3}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file == nullptr ? "none" : c.file);
        std::filesystem::remove_all(root.host("/mnt/net1"));
        if (c.file != nullptr) root.write(kDir1 + c.file, "x");
        g_vga_preview_flag = 0;
        g_tip_time_out = -1;
        PreviewPlayer player(3);
        Vexo_Set_Vga_Preview(kSong, 1, 0);
        EXPECT_EQ(g_vga_preview_flag, c.flag);
        EXPECT_NE(g_tip_time_out, -1);
        EXPECT_EQ(player.starts, 0);
    }
}

TEST_F(SongPreview, RequestForTheRunningSongOnlyStopsItAnotherSongReplacesIt) {
    root.write(kDir1 + "12345sd.wmv", "x");
    root.write(kDir1 + "12346sd.wmv", "x");
    PreviewPlayer player(3);
    Vexo_Set_Vga_Preview(kSong, 1, 2);
    ASSERT_EQ(g_vga_preview_flag, 3);
    Vexo_Set_Vga_Preview(kOther, 1, 2);
    EXPECT_EQ(g_vga_preview_flag, 3);
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(player.starts, 2);
    // The same song again is a stop without a start: stops goes from 1 to 2, starts stays at 2.
    Vexo_Set_Vga_Preview(kOther, 1, 2);
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(g_proc_preview_flag, 0);
    EXPECT_EQ(player.stops, 2);
    EXPECT_EQ(player.starts, 2);
}

TEST_F(SongPreview, LowRowsOpenAboveTheirRowABusyDecoderShowsATip) {
    root.write(kDir1 + "12345sd.wmv", "x");
    struct Case {
        // Rows 0 and 3 open downwards with align 0. From row 4 on, 148 is taken off: row 4 gives
        // 311 - 148 = 163 and row 8 gives 496 - 148 = 348.
        int row, align, y;
    } cases[] = {{0, 0, 125}, {3, 0, 265}, {4, 1, 311 - 148}, {8, 1, 496 - 148}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        g_vga_preview_flag = 0;
        PreviewPlayer player(3);
        Vexo_Set_Vga_Preview(kSong, 1, c.row);
        EXPECT_EQ(g_align, c.align);
        EXPECT_EQ(g_preview_x, 120);
        EXPECT_EQ(g_preview_y, c.y);
        EXPECT_EQ(g_preview_song_index, c.row + 11);
    }
    g_vga_preview_flag = 0;
    // A started preview leaves 1 here, so without this reset the check for 0 below would see the
    // last row's value.
    g_proc_preview_flag = 0;
    g_tip_time_out = -1;
    PreviewPlayer busy(5);
    Vexo_Set_Vga_Preview(kSong, 1, 1);
    EXPECT_EQ(g_vga_preview_flag, 5);
    EXPECT_EQ(g_proc_preview_flag, 0);
    EXPECT_NE(g_tip_time_out, -1);
}
}  // namespace
