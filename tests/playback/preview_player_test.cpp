// The preview player on the second decoder chain, served as the player thread serves it.
#include <algorithm>

#include "playback/player.h"
#include "playback/player_rig.h"
#include "playback/preview_player.h"
#include "vexo_vga/vga_pages.h"

namespace {
using Trace = std::vector<std::string>;

bool has(const Trace& t, const std::string& call) { return std::find(t.begin(), t.end(), call) != t.end(); }

// Requests are served on the test's own thread, so the result can be checked as soon as request()
// returns. The flags and handles are globals that outlive a test, hence the resets on both sides.
struct PreviewPlayer : PlayerRig {
    void SetUp() override {
        PlayerRig::SetUp();
        g_second_decoder_start = 0;
        g_preview_playing = 0;
        g_BG_play_flag = 0;
        g_proc_preview_flag = 0;
        g_preview_x = 100;
        g_preview_y = 50;
        // Recording starts last, after the flags are set, so that the tests that expect an empty
        // trace see only what their own requests caused.
        plat_media_trace_record(true);
    }
    void TearDown() override {
        // The stop comes before the rig is taken down, so a preview that a failed check left
        // playing is still closed. It also comes before g_second_decoder_start is cleared, because
        // with the flags of an MP3 song it must leave the chain alone.
        vga_BG_video_stop_();
        g_BG_play_flag = 0;
        g_proc_preview_flag = 0;
        g_second_decoder_start = 0;
        g_video_type = 0;
        PlayerRig::TearDown();
    }
    // A request as the touch pages make it, served at once.
    void request(const char* path, int flag = 1) {
        snprintf(g_play_preview_path, sizeof g_play_preview_path, "%s", path);
        // The flag carries both the order and the answer: 1 asks for a start and 2 for a stop, and
        // Proc_PlayerPreview() overwrites it with 3 for playing, 0 for stopped or 5 for refused.
        g_vga_preview_flag = flag;
        Proc_PlayerPreview();
    }
    static NEXUS_VideoWindowSettings window() {
        NEXUS_VideoWindowSettings ws{};
        NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &ws);
        return ws;
    }
    // True only when every handle of the second chain is back to null, so a stop has to clear the
    // globals as well as close what they named.
    static bool nothing_open() {
        return videoDecoder1 == nullptr && playback2 == nullptr && playpump2 == nullptr && file2 == nullptr &&
               stcChannel2 == nullptr && g_window_VGA_Preview == nullptr;
    }
};

TEST_F(PreviewPlayer, EachKindOfRequestTakesItsWindow) {
    struct Case {
        const char* what;
        int bg, proc;
        NEXUS_Rect position;
        unsigned zorder;
        uint8_t alpha;
        NEXUS_PlaybackLoopMode end;
        int x_after;
    };
    // Only the advertisement takes its size from these two; the plain preview is expected at 320
    // by 180 and the background video at the full 1280 by 720.
    adv_window_w = 640;
    adv_window_h = 360;
    const Case cases[] = {
        {"preview", 0, 0, {100, 50, 320, 180}, 3, 127, NEXUS_PlaybackLoopMode_eLoop, 100},
        {"background video", 1, 0, {0, 0, 1280, 720}, 0, 255, NEXUS_PlaybackLoopMode_eLoop, 0},
        {"advertisement", 0, -1, {100, 50, 640, 360}, 3, 255, NEXUS_PlaybackLoopMode_ePause, 100},
    };
    put_media(root, "mpeg2_ps.mpg", "/mnt/net1/preview.mpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case because the background video leaves both at 0; without this the
        // advertisement after it would open at 0,0 instead of 100,50.
        g_preview_x = 100;
        g_preview_y = 50;
        g_BG_play_flag = c.bg;
        g_proc_preview_flag = c.proc;
        request("/mnt/net1/preview.mpg");
        EXPECT_EQ(g_vga_preview_flag, 3);
        EXPECT_EQ(g_preview_playing, 1);
        const NEXUS_VideoWindowSettings ws = window();
        EXPECT_EQ(ws.position.x, c.position.x);
        EXPECT_EQ(ws.position.y, c.position.y);
        EXPECT_EQ(ws.position.width, c.position.width);
        EXPECT_EQ(ws.position.height, c.position.height);
        EXPECT_EQ(ws.zorder, c.zorder);
        EXPECT_EQ(ws.alpha, c.alpha);
        EXPECT_TRUE(ws.visible);
        EXPECT_FALSE(ws.autoMaster);
        EXPECT_EQ(g_preview_x, c.x_after);
        // One column serves both coordinates, since y starts as half of x: 100 gives 50, and the 0
        // left by the background video gives 0.
        EXPECT_EQ(g_preview_y, c.x_after / 2);
        NEXUS_PlaybackSettings ps;
        NEXUS_Playback_GetSettings(playback2, &ps);
        EXPECT_EQ(ps.endOfStreamAction, c.end);
        EXPECT_EQ(ps.playpump, playpump2);
        EXPECT_EQ(ps.stcChannel, stcChannel2);
        NEXUS_VideoDecoderStatus st;
        NEXUS_VideoDecoder_GetStatus(videoDecoder1, &st);
        EXPECT_TRUE(st.started);
        // The stop ends each case, so the next one opens its chain from nothing and not as a
        // replacement.
        request("", 2);
        EXPECT_EQ(g_vga_preview_flag, 0);
        EXPECT_EQ(g_preview_playing, 0);
        EXPECT_TRUE(nothing_open());
    }
}

TEST_F(PreviewPlayer, AnAsfBackgroundFileIsItsOwnIndexAndOtherAsfFilesHaveNone) {
    // Both files are the same sample and the test sets no flag between the two requests, so it is
    // the path that decides about the index.
    put_media(root, "wmv.wmv", "/mnt/net1/BG.mpg");
    put_media(root, "wmv.wmv", "/mnt/net1/ad.wmv");
    request("/mnt/net1/BG.mpg");
    EXPECT_EQ(g_vga_preview_flag, 3);
    EXPECT_TRUE(has(plat_media_trace(), "FilePlay_Index BG.mpg"));
    plat_media_trace_record(true);
    request("/mnt/net1/ad.wmv");
    const Trace t = plat_media_trace();
    // The open is checked first, so that the absent index call cannot be explained by a start that
    // never reached the file.
    EXPECT_TRUE(has(t, "FilePlay_Open ad.wmv"));
    EXPECT_FALSE(has(t, "FilePlay_Index ad.wmv"));
}

TEST_F(PreviewPlayer, ASecondStartReplacesTheFirstPreview) {
    put_media(root, "mpeg2_ps.mpg", "/mnt/net1/a.mpg");
    put_media(root, "mpeg2_ps.mpg", "/mnt/net1/b.mpg");
    request("/mnt/net1/a.mpg");
    plat_media_trace_record(true);
    // The next test shows that a start fails while playpump 1 is busy, so the running preview has
    // to give its chain back before the new one can open.
    request("/mnt/net1/b.mpg");
    EXPECT_EQ(g_vga_preview_flag, 3);
    EXPECT_EQ(g_preview_playing, 1);
    const Trace t = plat_media_trace();
    const auto closed = std::find(t.begin(), t.end(), "FilePlay_Close a.mpg");
    const auto opened = std::find(t.begin(), t.end(), "FilePlay_Open b.mpg");
    ASSERT_NE(closed, t.end());
    EXPECT_LT(closed, opened);  // the first chain goes before the second opens
    EXPECT_NE(g_window_VGA_Preview, nullptr);
}

// A start that cannot go on ends as stopped with nothing left open.
TEST_F(PreviewPlayer, AStartThatCannotGoOnAnswersStoppedAndLeavesNothingOpen) {
    put_media(root, "mpeg2_ps.mpg", "/mnt/net1/a.mpg");
    request("/mnt/net1/missing.mpg");
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(g_preview_playing, 0);
    EXPECT_TRUE(nothing_open());

    NEXUS_PlaypumpHandle taken = NEXUS_Playpump_Open(1, nullptr);  // playpump 1 is busy
    ASSERT_NE(taken, nullptr);
    request("/mnt/net1/a.mpg");
    // Given back before the checks, so the pump is free again even if one fails. nothing_open()
    // looks at playpump2 and not at this handle.
    NEXUS_Playpump_Close(taken);
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_TRUE(nothing_open());
}

TEST_F(PreviewPlayer, DuringAnMp3SongAStartIsRefusedAndAStopOnlyResetsTheFlags) {
    put_media(root, "mpeg2_ps.mpg", "/mnt/net1/a.mpg");
    g_second_decoder_start = 1;
    request("/mnt/net1/a.mpg");
    EXPECT_EQ(g_vga_preview_flag, 5);
    EXPECT_TRUE(plat_media_trace().empty());

    g_video_type = 4;
    g_wav_flag = 0;
    // Set by hand, because the refused start never got as far as playing and the stop would
    // otherwise have nothing to reset.
    g_preview_playing = 1;
    request("", 2);
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(g_preview_playing, 0);
    EXPECT_TRUE(plat_media_trace().empty());
    // The background-video stop leaves an MP3 song's chain alone too.
    vga_BG_video_stop_();
    EXPECT_TRUE(plat_media_trace().empty());
}

TEST_F(PreviewPlayer, TheBackgroundVideoStopTearsThePreviewDown) {
    put_media(root, "mpeg2_ps.mpg", "/mnt/net1/a.mpg");
    g_BG_play_flag = 1;
    request("/mnt/net1/a.mpg");
    // Fatal on purpose: with no preview running, the checks after the stop would pass without
    // proving anything.
    ASSERT_EQ(g_vga_preview_flag, 3);
    vga_BG_video_stop_();
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(g_preview_playing, 0);
    EXPECT_TRUE(nothing_open());
}
}  // namespace
