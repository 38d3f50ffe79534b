// The player's platform chains: what each item kind opens, the tear-down order and the
// failures the player survives.
#include <algorithm>

#include "core/settings/side_settings.h"
#include "playback/player_rig.h"
#include "tv_ui/tv_menu.h"

namespace {
using Trace = std::vector<std::string>;

bool has(const Trace& t, const std::string& call) { return std::find(t.begin(), t.end(), call) != t.end(); }

struct PlayerChain : PlayerRig {};

TEST_F(PlayerChain, TearDownOfAFileItemFollowsTheFixedOrder) {
    start_player();
    // Recorded from the hand-over: on a loaded machine the short item may begin ending before
    // the test sees it run. The tear-down is what follows the item's last start.
    plat_media_trace_record(true);
    play_item("mpeg2_ps.mpg", "/mnt/net1/song.mpg");
    ASSERT_TRUE(wait_status(1));
    Trace t = plat_media_trace();
    auto last = std::find(t.rbegin(), t.rend(), "VideoDecoder_Stop video0");
    ASSERT_NE(last, t.rend());
    auto video_stop = std::prev(last.base());
    ASSERT_NE(video_stop, t.begin());
    EXPECT_EQ(Trace(video_stop - 1, t.end()), (Trace{
                                      "AudioPlayback_Stop pcm1",                // the effect channel
                                      "VideoDecoder_Stop video0",
                                      "AudioDecoder_Stop audio0",
                                      "Playback_ClosePidChannel audio",
                                      "Playback_Stop playback",
                                      "FilePlay_Close song.mpg",
                                      "Playback_Destroy playback",
                                      "Playpump_Close pump0",
                                  } + audio_tear_down));
}

// The chain looked at while its item plays: on the manual clock a two-second clip can end
// (and its chain be torn down) before the test thread gets its turn, so this one runs in real time.
struct PlayingChain : PlayerRig {
    PlayingChain() { manual_clock = false; }
};

TEST_F(PlayingChain, ThreeAudioTracksOpenThreeDecodersTheOthersMuted) {
    current_track_no = 0;
    g_audio_flag = 2;  // accompaniment: track 0 of a standard song
    start_player();
    plat_media_trace_record(true);
    play_item("four_tracks.ts", "/mnt/net1/tracks.ts");
    ASSERT_EQ(audio_track_count, 3);
    for (NEXUS_AudioDecoderHandle extra : audioDecoder_multi) ASSERT_NE(extra, nullptr);
    NEXUS_AudioDecoderSettings s;
    NEXUS_AudioDecoder_GetSettings(audioDecoder, &s);
    EXPECT_FALSE(s.muted);
    for (NEXUS_AudioDecoderHandle extra : audioDecoder_multi) {
        NEXUS_AudioDecoder_GetSettings(extra, &s);
        EXPECT_TRUE(s.muted);
        NEXUS_AudioDecoderStatus st;
        NEXUS_AudioDecoder_GetStatus(extra, &st);
        EXPECT_TRUE(st.started);
    }
    EXPECT_EQ(current_track_no, 0);  // the same before and after the chain build
    Trace t = plat_media_trace();
    for (const char* call : {"AudioMixer_AddInput audio0", "AudioMixer_AddInput audio1", "AudioMixer_AddInput audio2"})
        EXPECT_TRUE(has(t, call)) << call;
    // Two tracks (or more) make the sound processor reset its vocal channel: 0x9C, then 0x9A;
    // then the song start's volume, level 0 here.
    const Bytes reset = cat({{0x9C, 0x9A}, volume_pair(0)});
    EXPECT_EQ(panel_for(reset), reset);
}

TEST_F(PlayerChain, Mp3BackgroundIsItsOwnThenTheListInTurnThenTheFiller) {
    struct Case {
        const char* own;          // the song's background name
        std::vector<std::string> list;
        std::vector<std::string> expected;  // backgrounds of two songs in a row
    };
    const Case cases[] = {
        {"ABC", {"XYZ"}, {"ABC.m2v", "ABC.m2v"}},
        {"NOP", {"AAA", "BBB"}, {"AAA.m2v", "BBB.m2v"}},
        {"NOP", {}, {"conti0.mpg", "conti0.mpg"}},
    };
    put_media(root, "bg.m2v", "/mnt/vod_tolm/mp3bg/ABC.m2v");
    put_media(root, "bg.m2v", "/mnt/vod_tolm/mp3bg/AAA.m2v");
    put_media(root, "bg.m2v", "/mnt/vod_tolm/mp3bg/BBB.m2v");
    put_media(root, "mpeg2_ps.mpg", "/mnt/vod_tolm/conti0.mpg");
    put_media(root, "song.mp3", "/mnt/net1/song.mp3");
    snprintf(g_mp3bg_path, sizeof g_mp3bg_path, "/mnt/vod_tolm/mp3bg");
    start_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        g_mp3bg_count = (short)c.list.size();
        for (size_t i = 0; i < c.list.size(); i++) snprintf(g_mp3_save_name[i], sizeof g_mp3_save_name[i], "%s", c.list[i].c_str());
        Trace opened;
        for (int n = 0; n < 2; n++) {
            snprintf(g_mp3_name, sizeof g_mp3_name, "%s", c.own);
            plat_media_trace_record(true);
            play_item("", "/mnt/net1/song.mp3", 4, 'J');
            for (const std::string& call : plat_media_trace())
                if (call.rfind("FilePlay_Open ", 0) == 0) opened.push_back(call.substr(14));
            stop_flag = 1;  // the song ends
            ASSERT_TRUE(wait_status(1));
        }
        // Each song opens its background, then its MP3 in the second chain.
        EXPECT_EQ(opened, (Trace{c.expected[0], "song.mp3", c.expected[1], "song.mp3"}));
    }
}

TEST_F(PlayerChain, Mp3WithAWavBesidePlaysTheWavThroughThePcmChannel) {
    put_media(root, "bg.m2v", "/mnt/vod_tolm/mp3bg/ABC.m2v");
    put_media(root, "song.mp3", "/mnt/net1/song.mp3");
    put_media(root, "song.wav", "/mnt/net1/song.wav");
    snprintf(g_mp3bg_path, sizeof g_mp3bg_path, "/mnt/vod_tolm/mp3bg");
    snprintf(g_mp3_name, sizeof g_mp3_name, "ABC");
    start_player();
    plat_media_trace_record(true);
    play_item("", "/mnt/net1/song.mp3", 4, 'J');
    EXPECT_STREQ(g_play_path, "/mnt/net1/song.wav");
    EXPECT_EQ(g_wav_flag, 1);
    Trace t = plat_media_trace();
    EXPECT_TRUE(has(t, "AudioPlayback_Start pcm0"));
    EXPECT_TRUE(has(t, "AudioMixer_AddInput pcm0"));
    EXPECT_FALSE(has(t, "FilePlay_Open song.mp3"));
    EXPECT_FALSE(has(t, "AudioDecoder_Open audio0"));
    // The WAV ends the item once its queue has played out (the background loops meanwhile).
    ASSERT_TRUE(wait_status(1));
    EXPECT_GE(g_SongPlaySec.load(), 2u);
}

TEST_F(PlayerChain, AFileThatCannotBeOpenedIsSkippedAndThePlayerGoesOn) {
    start_player();
    hand_over("/mnt/net1/missing.mpg", 0);
    ASSERT_TRUE(wait_status(1));  // the player asks for the next item
    play_item("mpeg2_ps.mpg", "/mnt/net1/song.mpg");
    ASSERT_TRUE(wait_status(1));
}

TEST_F(PlayerChain, A25HzVideoIsShownAtAForced24Hz) {
    struct Case {
        const char* clip;
        unsigned forced;
    };
    for (const Case& c : {Case{"mpeg1_2tracks.mpg", 24000}, Case{"mpeg2_ps.mpg", 0}}) {
        SCOPED_TRACE(c.clip);
        start_player();
        play_item(c.clip, std::string("/mnt/net1/") + c.clip);
        NEXUS_VideoDecoderTrickState trick{};
        EXPECT_TRUE(wait_real(
            [&] {
                NEXUS_VideoDecoder_GetTrickState(videoDecoder, &trick);
                return trick.forceSourceFrameRate == c.forced;
            },
            5000));
        stop_player();
        reset_player_state();
    }
}

// On the real clock: the window is looked at while the boot video runs.
struct BootVideo : PlayerRig {
    BootVideo() { manual_clock = false; }
};

TEST_F(BootVideo, CoversTheTouchScreenUntilItsEnd) {
    NEXUS_SurfaceMemory page;
    ASSERT_EQ(NEXUS_Surface_GetMemory(g_surface_VGA, &page), NEXUS_SUCCESS);
    memset(page.buffer, 0xFF, page.bufferSize);  // a page drawn on the touch screen
    start_player();
    first_play = 2;
    play_item("song_2s.mpg", "/mnt/vod_tolm/boot.mpg", 2, '9');
    NEXUS_VideoWindowHandle boot = g_window_VGA_Preview;
    ASSERT_NE(boot, nullptr);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(boot, &ws);
    EXPECT_EQ(ws.zorder, 3u);
    EXPECT_EQ(ws.position.width, 1280);
    EXPECT_EQ(plat_window_input_count(boot), 1);
    // The touch screen's graphics are made transparent so that the video shows above the page.
    const auto* px = static_cast<const uint32_t*>(page.buffer);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[page.bufferSize / 4 - 1], 0u);
    ASSERT_TRUE(wait_status(1));
    EXPECT_EQ(g_window_VGA_Preview, nullptr);
    EXPECT_EQ(first_play, 1);
}
}  // namespace
