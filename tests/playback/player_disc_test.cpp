// Disc items: a title read from the VOB files of a mounted disc is fed through the playpump by
// the disc feeder, its time follows the video's presentation time, a fast-forward step seeks
// and flushes, and the disc chain is torn down in its order.
#include <algorithm>
#include <sys/stat.h>

#include "playback/player_rig.h"

namespace {
using Trace = std::vector<std::string>;

bool has_call(const std::string& call) {
    Trace t = plat_media_trace();
    return std::find(t.begin(), t.end(), call) != t.end();
}

// On the real clock: the disc feeder moves as fast as the decoders take the data.
struct DiscItem : PlayerRig {
    DiscItem() { manual_clock = false; }

    void SetUp() override {
        PlayerRig::SetUp();
        const std::string vob = "/mnt/cdrom/video_ts/VTS_01_1.VOB";
        put_media(root, "dvd.vob", vob);
        struct stat st;
        ASSERT_EQ(stat(root.host(vob).c_str(), &st), 0);
        memset(strvob, 0, sizeof strvob);
        snprintf(strvob[0].fname, sizeof strvob[0].fname, "VTS_01_1.VOB");
        strvob[0].size = (uint32_t)st.st_size;
        vob_no = 0;
        vob_num = 1;
        g_DVD_Mode = 1;
        CD_Flag = 2;
        cdrom_song_start_addr = 0;
        cdrom_song_end_addr = st.st_size;
        g_DVD_cur_Timebase = 0;
        g_DVD_TotalSec = g_DVD_cell_end_time = 3600;
        g_DVD_Trick_Mode = 0;
        g_DVD_RepeatMode = 0;
        g_DVD_Show_Time = 0;
        F9_Flag = 0;
    }
    void TearDown() override {
        g_DVD_Mode = 0;
        CD_Flag = 0;
        g_DVD_Trick_Mode = 0;
        PlayerRig::TearDown();
    }
    static size_t count(const Trace& t, const std::string& call) { return (size_t)std::count(t.begin(), t.end(), call); }
};

TEST_F(DiscItem, PlaysThroughThePlaypumpWithItsTimeFromThePictures) {
    start_player();
    plat_media_trace_record(true);
    play_item("", "/mnt/cdrom/video_ts/VTS_01_1.VOB", 0, '1');
    EXPECT_EQ(g_playpump_start, 1);
    Trace t = plat_media_trace();
    EXPECT_EQ(count(t, "Playpump_Start pump0"), 1u);
    EXPECT_EQ(count(t, "Playback_Create playback"), 0u);
    // The disc time follows the presentation time of the pictures fed by the disc feeder.
    EXPECT_TRUE(wait_real([] { return g_DVD_cur_sec >= 1 && read_byte > 0; }, 10000));

    // Fast forward: audio stops, and the next step moves on 10 seconds and flushes the feed.
    plat_media_trace_record(true);
    g_DVD_Trick_Mode = 2;
    EXPECT_TRUE(wait_real([] { return has_call("Playpump_Flush pump0") && has_call("AudioDecoder_Stop audio0"); },
                          10000));
    t = plat_media_trace();
    EXPECT_EQ(count(t, "AudioDecoder_Stop audio0"), 1u);
    g_DVD_Trick_Mode = 0;
    // Back to normal play: audio starts again.
    EXPECT_TRUE(wait_real([] { return has_call("AudioDecoder_Start audio0"); }, 5000));

    // The item ends (the disc keys would set this); the disc chain comes down in its order.
    plat_media_trace_record(true);
    stop_flag = 1;
    ASSERT_TRUE(wait_status(1));
    // (The effect channel of a disc item is opened but never started: nothing to stop.)
    EXPECT_EQ(plat_media_trace(), (Trace{
                                      "Playpump_Pause pump0",
                                      "VideoDecoder_Stop video0",
                                      "AudioDecoder_Stop audio0",
                                      "Playpump_Flush pump0",
                                      "Playpump_ClosePidChannel audio",
                                      "Playpump_ClosePidChannel video",
                                      "Playpump_Stop pump0",
                                      "Playpump_Close pump0",
                                  } + audio_tear_down));
    EXPECT_EQ(g_playpump_start, 0);
}
}  // namespace
