// The recording preview: the video windows and the OSD hole of the review page, the reader put
// on the cursor's VCD track or DVD cell, the move on key 122, and the player held for an entry
// with nothing to read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_preview.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_titles.h"
#include "platform/display/nexus_display.h"
#include "platform/host/plat_clock.h"
#include "platform/nexus_platform.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t SECTOR = 2048;

// Keys the player would take while the main thread waits on it.
std::vector<int> g_taken;
void take_key(uint64_t) {
    const int key = g_ir_key_received.exchange(0);
    if (key != 0) g_taken.push_back(key);
}

class DiscPreview : public ::testing::Test {
protected:
    SerialLinks links{false};
    ManualClock clock;

    void SetUp() override {
        Platform_Initial();
        video_format_switch(5);
        Create_Surface();
        copy_disc_flag = 1;
        g_Preview_Flag = 0;
        g_song_play_status = 0;
        stop_flag = 0;
        g_ir_key_received = 0;
        g_taken.clear();
        g_basic_setting.TV_format_bak = 0;
        OSDSongCursorIndex = 0;
        plat_clock_set_sleep_hook(take_key);
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        if (file_vob != nullptr) fclose(file_vob);
        file_vob = nullptr;
        close_disc();
        copy_disc_flag = 0;
        g_Preview_Flag = 0;
        CD_Flag = 0;
        tmaps_index = 0;
        vob_num = 0;
        CellCount = 0;
        stop_flag = 0;
        g_song_play_status = 0;
        close_bringup();
    }
    static NEXUS_VideoWindowSettings window(NEXUS_VideoWindowHandle w) {
        NEXUS_VideoWindowSettings s;
        NEXUS_VideoWindow_GetSettings(w, &s);
        return s;
    }
    // A VCD's track table: tracks 2.. of these lengths, from sector 1000; the source list names
    // the tracks given (disc track numbers).
    static void vcd(const std::vector<uint32_t>& lengths, const std::vector<int>& listed_tracks) {
        CD_Flag = 1;
        uint32_t at = 1000;
        CellCount = (unsigned)lengths.size();
        for (size_t i = 0; i < lengths.size(); i++) {
            Cell[i][0] = (unsigned)(i + 2);
            Cell[i][1] = 1;
            CellSector[i][0] = at;
            CellSector[i][1] = at + lengths[i] - 1;
            at += lengths[i];
        }
        copy_icount = (int)listed_tracks.size() - 1;
        for (size_t i = 0; i < listed_tracks.size(); i++) cdpos[i] = (uint16_t)(listed_tracks[i] - 2);
    }
    // A DVD title set of VOB files of these sizes in sectors, written under "/mnt/cdrom/video_ts"
    // with each sector's first bytes naming the file and the sector; one cell a (first, count).
    void dvd(const std::vector<uint32_t>& vob_sectors, const std::vector<std::pair<uint32_t, uint32_t>>& cells) {
        CD_Flag = 2;
        vob_num = (int)vob_sectors.size();
        for (int v = 0; v < vob_num; v++) {
            VOB& b = strvob[v];
            memset(&b, 0, sizeof b);
            snprintf(b.fname, sizeof b.fname, "vts_01_%d.vob", (v + 1) % 10);
            b.size = vob_sectors[v] * SECTOR;
            b.vobflag = 0;
            std::string bytes(b.size, '\0');
            for (uint32_t s = 0; s < vob_sectors[v]; s++) {
                const std::string mark = std::to_string(v) + ":" + std::to_string(s);
                bytes.replace((size_t)s * SECTOR, mark.size(), mark);
            }
            links.root.write(std::string("/mnt/cdrom/video_ts/") + b.fname, bytes);
        }
        tmaps_index = (int)cells.size();
        for (size_t i = 0; i < cells.size(); i++) {
            TMAP& t = tmaps[i];
            t = TMAP{};
            t.s_add = cells[i].first;
            t.cycle = cells[i].second;
            t.e_add = t.s_add + t.cycle - 1;
        }
        copy_icount = (int)cells.size() - 1;
    }
    // What the fed file holds at its position: "vob:sector".
    static std::string fed_mark() {
        char b[16] = {};
        const long at = ftell(file_vob);
        EXPECT_EQ(fread(b, 1, sizeof b - 1, file_vob), sizeof b - 1);
        fseek(file_vob, at, SEEK_SET);
        return b;
    }
};

TEST_F(DiscPreview, TheWindowsMoveByTheTvFormatAndTheOsdOpensAHole) {
    vcd({5000}, {2});
    TV_FillSurface(0, 0, 720, 480, 0xFF0080C0);
    for (int format = 0; format <= 5; format++) {
        SCOPED_TRACE(format);
        NEXUS_VideoWindowSettings tv0 = window(g_window_TV);
        tv0.position = {1, 2, 30, 40};
        NEXUS_VideoWindow_SetSettings(g_window_TV, &tv0);
        g_basic_setting.TV_format_bak = (unsigned char)format;
        Get_PreviewData();
        const NEXUS_VideoWindowSettings tv = window(g_window_TV), touch = window(g_window_VGA);
        EXPECT_EQ(touch.position.x, 773);
        EXPECT_EQ(touch.position.y, 184);
        EXPECT_EQ(touch.position.width, 384);
        EXPECT_EQ(touch.position.height, 243);
        EXPECT_TRUE(touch.visible);
        EXPECT_EQ(touch.alpha, 255);
        if (format <= 3) {
            EXPECT_EQ(tv.position.x, 1) << "the TV window keeps its place";
            EXPECT_EQ(tv.position.width, 30);
            continue;
        }
        NEXUS_DisplaySettings ds;
        NEXUS_Display_GetSettings(g_display_TV, &ds);
        int w = 0, h = 0;
        plat_video_format_size(ds.format, &w, &h);
        EXPECT_EQ(tv.position.x, 435 * w / 720);
        EXPECT_EQ(tv.position.y, 123 * h / 480);
        EXPECT_EQ(tv.position.width, 216 * w / 720);
        EXPECT_EQ(tv.position.height, 162 * h / 480);
        EXPECT_EQ(tv.zorder, 0u);
        EXPECT_TRUE(tv.visible);
    }
    const uint32_t* osd = static_cast<uint32_t*>(g_TV_surface_addr);
    EXPECT_EQ(osd[123 * 720 + 435], 0u);
    EXPECT_EQ(osd[284 * 720 + 650], 0u);
    EXPECT_EQ(osd[122 * 720 + 435], 0xFF0080C0u) << "only the preview rectangle";
    EXPECT_EQ(osd[123 * 720 + 651], 0xFF0080C0u);
    EXPECT_EQ(g_Preview_Flag, 1);
}

TEST_F(DiscPreview, NothingHappensOutsideARecording) {
    vcd({5000}, {2});
    copy_disc_flag = 0;
    NEXUS_VideoWindowSettings touch0 = window(g_window_VGA);
    touch0.position = {5, 6, 70, 80};
    NEXUS_VideoWindow_SetSettings(g_window_VGA, &touch0);
    CurrentSector = 7;
    Get_PreviewData();
    EXPECT_EQ(g_Preview_Flag, 0);
    EXPECT_EQ(window(g_window_VGA).position.x, 5);
    EXPECT_EQ(CurrentSector, 7u);
}

// Track 3 is too short to be listed: the list's second entry is track 4, table entry 2.
TEST_F(DiscPreview, AVcdEntryPlaysItsOwnTrack) {
    vcd({5000, 300, 6000, 7000}, {2, 4, 5});
    const struct {
        int cursor;
        uint32_t cell;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        OSDSongCursorIndex = c.cursor;
        Get_PreviewData();
        EXPECT_EQ(CurrentCell, c.cell);
        EXPECT_EQ(g_DVD_cur_cell, c.cell);
        EXPECT_EQ(CurrentSector, CellSector[c.cell][0]);
        CurrentSector = 1;
        Change_PreviewSong();
        EXPECT_EQ(CurrentCell, c.cell) << "key 122 moves to the same track";
        EXPECT_EQ(CurrentSector, CellSector[c.cell][0]);
        EXPECT_FALSE(disc_preview_held());
    }
}

TEST_F(DiscPreview, ADvdCellIsReadFromTheVobFileThatHoldsIt) {
    // Title set of two files, 10 and 20 sectors; cells at 2 (first file) and 15 (second file).
    dvd({10, 20}, {{2, 5}, {15, 4}});
    const struct {
        int cursor;
        int vob;
        int64_t start;
        std::string mark;
    } cases[] = {{0, 0, 2 * SECTOR, "0:2"}, {1, 1, 5 * SECTOR, "1:5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        OSDSongCursorIndex = c.cursor;
        Get_PreviewData();
        EXPECT_EQ(vob_no, c.vob);
        EXPECT_EQ(std::string(g_play_path), "/mnt/cdrom/video_ts/" + std::string(strvob[c.vob].fname));
        EXPECT_EQ(cdrom_song_start_addr, c.start) << "relative to its own file";
        EXPECT_EQ(cdrom_song_end_addr, (int64_t)tmaps[c.cursor].cycle * SECTOR);
        EXPECT_EQ(g_DVD_cur_sec, 0u);
    }
    // Key 122 moves the feed to the cursor's cell at once.
    OSDSongCursorIndex = 1;
    read_byte = 12345;
    Change_PreviewSong();
    ASSERT_NE(file_vob, nullptr);
    EXPECT_EQ(fed_mark(), "1:5");
    EXPECT_EQ(g_DVD_cur_cell, 1u);
    EXPECT_EQ(read_byte, 0u) << "the cell's length counts from its start";
    EXPECT_EQ(std::string(g_play_path), "/mnt/cdrom/video_ts/vts_01_2.vob") << "its repeat reopens its own file";
    OSDSongCursorIndex = 0;
    Change_PreviewSong();
    EXPECT_EQ(fed_mark(), "0:2");
}

TEST_F(DiscPreview, ACellLengthPastFourGibibytesKeepsItsBytes) {
    dvd({10}, {{0, 3000000}});
    Get_PreviewData();
    EXPECT_EQ(cdrom_song_end_addr, 3000000LL * SECTOR);
}

// A cell beyond its title set's files: nothing is read and the player waits until the cursor
// reaches a cell that can play.
TEST_F(DiscPreview, ACellNoFileHoldsHoldsThePlayer) {
    dvd({10}, {{2, 5}, {40, 5}});
    OSDSongCursorIndex = 1;
    Get_PreviewData();
    EXPECT_EQ(vob_no, vob_num);
    EXPECT_STREQ(g_play_path, "");
    EXPECT_TRUE(disc_preview_held());
    g_song_play_status = 0;
    disc_preview_play();
    EXPECT_EQ(g_song_play_status.load(), 4) << "held";
    EXPECT_EQ(g_taken, std::vector<int>{25}) << "the running item ends";

    // The cursor moves on to a cell that plays: the preview is set up again and the player let go.
    g_taken.clear();
    OSDSongCursorIndex = 0;
    disc_preview_move();
    EXPECT_FALSE(disc_preview_held());
    EXPECT_EQ(g_song_play_status.load(), 1);
    EXPECT_EQ(std::string(g_play_path), "/mnt/cdrom/video_ts/vts_01_1.vob");
    EXPECT_TRUE(g_taken.empty());

    // Key 122 onto the empty cell while it plays: the item ends and the player holds.
    g_song_play_status = 0;
    Change_PreviewSong();
    ASSERT_NE(file_vob, nullptr);
    OSDSongCursorIndex = 1;
    Change_PreviewSong();
    EXPECT_EQ(file_vob, nullptr);
    EXPECT_EQ(vob_no, vob_num);
    EXPECT_EQ(stop_flag.load(), 1);
    EXPECT_EQ(g_song_play_status.load(), 4);
    // A cursor move that plays sends no key the held player would never take.
    OSDSongCursorIndex = 0;
    disc_preview_move();
    EXPECT_EQ(g_song_play_status.load(), 1);
}

TEST_F(DiscPreview, ARunningPlayerIsToldToMoveAndAHeldOneIsLetGo) {
    dvd({10}, {{2, 5}});
    Get_PreviewData();
    g_song_play_status = 4;
    disc_preview_play();
    EXPECT_EQ(g_song_play_status.load(), 1);
    EXPECT_TRUE(g_taken.empty());
    g_song_play_status = 0;
    disc_preview_play();
    EXPECT_EQ(g_taken, std::vector<int>{25});
    g_taken.clear();
    disc_preview_move();
    EXPECT_EQ(g_taken, std::vector<int>{122});
}
}  // namespace
