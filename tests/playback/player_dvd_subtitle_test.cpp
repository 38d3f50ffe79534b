// The build's test DVD played through the player's disc path as the disc mode sets it up: the
// subtitles of stream 0 appear on the TV at their time and are wiped at their stop time, and a
// seek to 0:00:20 continues at the VOBU of that second.
#include <sys/stat.h>

#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/player_rig.h"
#include "support/test_pictures.h"

namespace {
// On the real clock: the subtitles follow the pictures' presentation time.
struct DvdSubtitleItem : PlayerRig {
    DvdSubtitleItem() { manual_clock = false; }

    void SetUp() override {
        PlayerRig::SetUp();
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        PlatCdromState st;
        st.disc = std::string(KVOD_TEST_DISCS) + "/dvd.iso";
        ASSERT_EQ(plat_cdrom_set_state(st), 0);
        g_video_type = 0;
        ASSERT_EQ(MTReadCDROM_DIR(), 4);  // five cells: three of title set 1, two of set 2
        // The disc mode's start: cell 0, its cell state, the subtitle streams of its title set.
        g_DVD_Mode = 1;
        CD_Flag = 2;
        g_DVD_cur_cell = 0;
        g_DVD_Trick_Mode = g_DVD_RepeatMode = g_DVD_Show_Time = 0;
        F9_Flag = 0;
        dvd_refresh_cell_state();
        uint64_t offset = 0;
        vob_no = dvd_locate_sector(tmaps[0].ifoflag, tmaps[0].s_add, &offset);
        cdrom_song_start_addr = (int64_t)offset;
        cdrom_song_end_addr = (int64_t)tmaps[0].cycle * 2048;
        dvd_subtitle_ring_reset();
        subtitle_no = 0;
        Get_SPUInfo();
        pack_parser_reset = 1;
    }
    void TearDown() override {
        g_DVD_Mode = 0;
        CD_Flag = 0;
        PlayerRig::TearDown();
        dvd_subtitle_ring_reset();
        subtitle_count = 0;
        CDROM_Stop();
    }
    static uint32_t pixel(int x, int y) { return static_cast<const uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    // The TV's on-screen display over a grey stand-in for the video.
    static void snapshot(const char* name) {
        std::vector<uint32_t> tv(static_cast<const uint32_t*>(g_TV_surface_addr),
                                 static_cast<const uint32_t*>(g_TV_surface_addr) + 720 * 480);
        for (uint32_t& p : tv)
            if (p >> 24 == 0) p = 0xFF404040;
        EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), tv.data(), 720, 480), 0);
    }
    std::string path() const { return std::string("/mnt/cdrom/video_ts/") + strvob[vob_no].fname; }
};

// The picture of stream 0 sits at (100, 400) of the 576-line frame: line 333 of the TV, a white
// bar with a red band 16 lines down.
constexpr int BAR_X = 150, WHITE_Y = 333 + 4, RED_Y = 333 + 17, LAST_Y = 333 + 38;

TEST_F(DvdSubtitleItem, SubtitleShownAtItsTimeWipedAtItsStopAndASeekContinuesThere) {
    ASSERT_EQ(subtitle_count, 2);
    EXPECT_EQ(subtitle_ID[0], 0x20);
    EXPECT_EQ(subtitle_ID[1], 0x21);
    EXPECT_EQ(TV_picture_line, 576);
    start_player();
    play_item("", path(), 0, '1');
    // (The player thread draws the rows while this thread looks: wait for the last one.)
    ASSERT_TRUE(wait_real([] { return pixel(BAR_X, LAST_Y) != 0; }, 15000)) << "no subtitle on the TV";
    const uint32_t shown_at = g_DVD_cur_sec;
    EXPECT_LE(shown_at, 2u);
    EXPECT_EQ(pixel(BAR_X, WHITE_Y) >> 24, 0xFFu);
    EXPECT_GE(pixel(BAR_X, WHITE_Y) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(pixel(BAR_X, RED_Y) >> 16, 0xFFFFu) << std::hex << pixel(BAR_X, RED_Y);
    EXPECT_LT(pixel(BAR_X, RED_Y) & 0xFFFF, 0x2020u) << std::hex << pixel(BAR_X, RED_Y);
    EXPECT_EQ(pixel(98, WHITE_Y), 0u) << "the picture's transparent edge";
    snapshot("dvd_subtitle_stream0.png");
    ASSERT_TRUE(wait_real([] { return pixel(BAR_X, LAST_Y) == 0; }, 20000)) << "the subtitle stayed";
    EXPECT_GE(g_DVD_cur_sec.load(), 6u) << "it shows until 0:00:07";
    EXPECT_EQ(pixel(BAR_X, RED_Y), 0u);

    // The item ends; the disc mode's time entry seeks to 0:00:20 and plays on from there.
    stop_flag = 1;
    ASSERT_TRUE(wait_status(1));
    stop_flag = 0;
    g_DVD_cur_cell = 0;
    dvd_refresh_cell_state();
    DVD_SeekToCell(0);
    DVD_SeekToSecond(20);
    ASSERT_NE(file_vob, nullptr);
    EXPECT_EQ(g_DVD_cur_cell, 2u) << "the chapter from 0:00:16";
    unsigned char nav[64];
    const long long at = ftello(file_vob);
    ASSERT_EQ(fread(nav, 1, sizeof nav, file_vob), sizeof nav);
    const uint32_t ptm = (uint32_t)nav[57] << 24 | nav[58] << 16 | nav[59] << 8 | nav[60];
    EXPECT_EQ((int)(ptm / 90000) + g_DVD_cur_Timebase, 20) << "the VOBU of 0:00:20";
    EXPECT_EQ(pack_parser_reset, 1);
    EXPECT_EQ(g_DVD_prev_sec, 0u);

    cdrom_song_start_addr = at;
    cdrom_song_end_addr = (int64_t)(tmaps[2].e_add + 1) * 2048 - at;
    play_item("", path(), 0, '1');
    ASSERT_TRUE(wait_real([] { return g_DVD_cur_sec >= 20; }, 10000)) << g_DVD_cur_sec;
    EXPECT_LE(g_DVD_cur_sec.load(), 21u) << "it plays on from 0:00:20";
    ASSERT_TRUE(wait_real([] { return pixel(BAR_X, LAST_Y) != 0; }, 10000)) << "the second subtitle";
}
}  // namespace
