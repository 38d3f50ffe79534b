// The decoder, playback and audio objects on the manual clock, decoding switched off: only
// their time is looked at.
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "platform/media/nexus_media.h"
#include "platform/host/plat_clock.h"
#include "support/media_chain.h"
#include "support/thread_wakeups.h"
#include "support/wait_real.h"

namespace {
// Waits in real time (the workers poll in real time) until cond holds, at most 3 s.
bool eventually(const std::function<bool()>& cond) {
    // Checks before it sleeps, so a condition that already holds costs no time; 300 rounds of 10
    // ms make the 3 s.
    for (int i = 0; i < 300; i++) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}
// For checks that something does not happen, where there is no condition to wait for: the workers
// get 40 ms of real time in which a wrong event would show up.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }
// Moves only the manual clock and returns at once; workers still need real time to notice, hence
// the waits that follow it.
void advance_ms(uint64_t ms) { plat_clock_advance_us(ms * 1000u); }

// Has the shape of a Nexus callback, with the counter as its context. The counter is atomic
// because a worker may raise it while the test reads it.
void count(void* context, int) { static_cast<std::atomic<int>*>(context)->fetch_add(1); }

// A playback with its decoders on the manual clock, decoding off.
struct Chain : MediaChain {
    TestRoot root;
    // Both switches are global, not part of this chain, so the destructor sets them back for the
    // tests that follow.
    Chain() {
        plat_clock_set_manual(true);
        plat_media_set_decoding(false);
    }
    ~Chain() {
        plat_media_set_decoding(true);
        plat_clock_set_manual(false);
    }
    // A pid of 0 leaves that decoder out. Decoders start before the playback, so they are ready
    // when the clock begins to move. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void start(const char* clip, NEXUS_TransportType transport, NEXUS_PlaybackLoopMode at_end, unsigned vpid,
               unsigned apid) {
        ASSERT_TRUE(open(root, clip, transport, at_end));
        if (vpid) {
            ASSERT_EQ(start_video(vpid, NEXUS_VideoCodec_eMpeg2), NEXUS_SUCCESS);
        }
        if (apid) {
            ASSERT_EQ(start_audio(apid, NEXUS_AudioCodec_eMpeg), NEXUS_SUCCESS);
        }
        // Qualified because this struct's own start hides the one of the base.
        ASSERT_EQ(MediaChain::start(), NEXUS_SUCCESS);
    }
};

// 0.523344 * 45000 is 23550.48, cut to a whole tick. One millisecond is 45 ticks throughout these
// tests.
constexpr uint32_t kMpeg2Start = 23550;  // 0.523344 s at 45 kHz: the clip's first time stamp
}  // namespace

TEST(MediaTiming, EndOfStreamArrivesAfterTheClipsLengthAndHoldsAtTheEnd) {
    Chain c;
    c.start("mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause, 0xE0, 0xC0);
    uint32_t length = c.status().last;
    EXPECT_NEAR((double)length, 3013.0, 20.0);
    EXPECT_NEAR((double)c.stc_now(), (double)kMpeg2Start, 45.0);

    // Stops 100 ms short of the end. The position can be compared exactly because the manual clock
    // stands still between steps.
    advance_ms(length - 100);
    settle();
    EXPECT_EQ(c.ends.load(), 0);
    EXPECT_EQ(c.status().position, length - 100);

    // Goes 100 ms past the end, yet the position below must stop at the length.
    advance_ms(200);
    ASSERT_TRUE(eventually([&] { return c.ends.load() == 1; }));
    NEXUS_PlaybackStatus s = c.status();
    EXPECT_EQ(s.state, NEXUS_PlaybackState_ePaused);
    EXPECT_EQ(s.position, length);
    uint32_t held = c.stc_now();
    advance_ms(5000);
    settle();
    EXPECT_EQ(c.stc_now(), held);
    EXPECT_EQ(c.ends.load(), 1);
}

TEST(MediaTiming, PauseHoldsTheStcAndPlayGoesOn) {
    Chain c;
    c.start("mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause, 0xE0, 0xC0);
    uint32_t t0 = c.stc_now();
    advance_ms(500);
    // 500 ms is 22500 ticks, with no tolerance.
    EXPECT_EQ(c.stc_now() - t0, 500u * 45u);
    ASSERT_EQ(NEXUS_Playback_Pause(c.playback), NEXUS_SUCCESS);
    uint32_t paused = c.stc_now();
    advance_ms(1000);
    EXPECT_EQ(c.stc_now(), paused);
    // 1500 ms have passed on the clock by now, but only the 500 before the pause count.
    EXPECT_EQ(c.status().position, 500u);
    ASSERT_EQ(NEXUS_Playback_Play(c.playback), NEXUS_SUCCESS);
    advance_ms(250);
    EXPECT_EQ(c.stc_now() - paused, 250u * 45u);
    EXPECT_EQ(c.status().position, 750u);
    EXPECT_EQ(c.ends.load(), 0);
}

TEST(MediaTiming, LoopStartsTheClipAgainAndReportsEachEnd) {
    Chain c;
    c.start("mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_eLoop, 0xE0, 0);
    uint32_t length = c.status().last;
    // Runs 10 ms into the second pass, so the position should be back near 10.
    advance_ms(length + 10);
    ASSERT_TRUE(eventually([&] { return c.ends.load() == 1; }));
    EXPECT_EQ(c.status().state, NEXUS_PlaybackState_ePlaying);
    EXPECT_LT(c.status().position, 50u);
    // The subtraction is unsigned: an STC before the clip's start would wrap to a huge value and
    // fail as well.
    EXPECT_LT(c.stc_now() - kMpeg2Start, 50u * 45u);
    advance_ms(length);
    ASSERT_TRUE(eventually([&] { return c.ends.load() == 2; }));
}

TEST(MediaTiming, SeekMovesTheClock) {
    Chain c;
    c.start("mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause, 0xE0, 0);
    ASSERT_EQ(NEXUS_Playback_Seek(c.playback, 2000), NEXUS_SUCCESS);
    EXPECT_EQ(c.status().position, 2000u);
    // 23550 + 90000 = 113550 ticks.
    EXPECT_EQ(c.stc_now(), kMpeg2Start + 2000u * 45u);
    // 2000 + 1100 ms lies past the end at about 3013. The end must be reckoned from the new place,
    // as only 1100 ms have passed since the start.
    advance_ms(1100);
    ASSERT_TRUE(eventually([&] { return c.ends.load() == 1; }));
}

TEST(MediaTiming, DecodersReportFirstPictureAndFollowTheStream) {
    Chain c;
    c.start("mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause, 0xE0, 0xC0);
    ASSERT_TRUE(eventually([&] { return c.first_pts.load() == 1; }));
    NEXUS_VideoDecoderStatus vs;
    NEXUS_VideoDecoder_GetStatus(c.video, &vs);
    EXPECT_TRUE(vs.started);
    EXPECT_NEAR((double)vs.pts, (double)kMpeg2Start, 45.0);
    EXPECT_EQ(vs.sourceHorizontalSize, 720u);
    EXPECT_EQ(vs.sourceVerticalSize, 480u);
    NEXUS_VideoDecoderStreamInformation info;
    NEXUS_VideoDecoder_GetStreamInformation(c.video, &info);
    EXPECT_EQ(info.frameRate, NEXUS_VideoFrameRate_e29_97);

    advance_ms(1000);
    NEXUS_AudioDecoderStatus as;
    NEXUS_AudioDecoder_GetStatus(c.audio, &as);
    EXPECT_EQ(as.pts - kMpeg2Start, 45000u);
    EXPECT_EQ(as.sampleRate, 48000u);
    // The audio time is right at once, while the video's is polled for. Exact equality can be
    // waited for because the clock doesn't move meanwhile.
    ASSERT_TRUE(eventually([&] {
        NEXUS_VideoDecoder_GetStatus(c.video, &vs);
        return vs.pts - kMpeg2Start == 45000u;
    }));

    // Trick rate 0 holds the audio time while the clock runs on.
    NEXUS_AudioDecoderTrickState trick;
    // The state is read first so that only the rate changes.
    NEXUS_AudioDecoder_GetTrickState(c.audio, &trick);
    trick.rate = 0;
    NEXUS_AudioDecoder_SetTrickState(c.audio, &trick);
    advance_ms(500);
    NEXUS_AudioDecoder_GetStatus(c.audio, &as);
    // Without the hold this would be 67500, for 1500 ms.
    EXPECT_EQ(as.pts - kMpeg2Start, 45000u);
    EXPECT_EQ(c.first_pts.load(), 1);
}

TEST(MediaTiming, Mp3SongTimeFollowsTheAudioDecoder) {
    Chain c;
    c.start("song.mp3", NEXUS_TransportType_eEs, NEXUS_PlaybackLoopMode_ePause, 0, 1);
    advance_ms(2000);
    NEXUS_AudioDecoderStatus as;
    NEXUS_AudioDecoder_GetStatus(c.audio, &as);
    // Whole seconds: any value from 90000 to 134999 ticks passes.
    EXPECT_EQ(as.pts / 45000u, 2u);
    // Brings the clock to 4 s, beyond the end of the 3-second song.
    advance_ms(2000);
    ASSERT_TRUE(eventually([&] { return c.ends.load() == 1; }));
    NEXUS_AudioDecoder_GetStatus(c.audio, &as);
    EXPECT_EQ(as.pts / 45000u, 3u);  // held at the end of the song
}

TEST(MediaTiming, AFileThatCannotBeOpenedHasNoPlayback) {
    TestRoot root;
    EXPECT_EQ(NEXUS_FilePlay_OpenPosix("/mnt/net1/missing.mpg", nullptr), nullptr);
    // A path that climbs out of /mnt gives no handle either.
    EXPECT_EQ(NEXUS_FilePlay_OpenPosix("/mnt/../../etc/passwd", nullptr), nullptr);
}

TEST(MediaTiming, AudioPlaybackDrainsAtItsByteRate) {
    plat_clock_set_manual(true);
    NEXUS_AudioPlaybackOpenSettings os;
    NEXUS_AudioPlayback_GetDefaultOpenSettings(&os);
    os.fifoSize = 65536;
    NEXUS_AudioPlaybackHandle pcm = NEXUS_AudioPlayback_Open(0, &os);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(NEXUS_AudioPlayback_Open(0, &os), nullptr);  // one channel per index
    std::atomic<int> data{0};
    NEXUS_AudioPlaybackStartSettings ss;
    NEXUS_AudioPlayback_GetDefaultStartSettings(&ss);
    ss.sampleRate = 44100;
    ss.bitsPerSample = 16;
    ss.stereo = true;
    ss.dataCallback = {count, &data, 0};
    ASSERT_EQ(NEXUS_AudioPlayback_Start(pcm, &ss), NEXUS_SUCCESS);
    EXPECT_NE(NEXUS_AudioPlayback_Start(pcm, &ss), NEXUS_SUCCESS);

    void* buf;
    size_t size;
    ASSERT_EQ(NEXUS_AudioPlayback_GetBuffer(pcm, &buf, &size), NEXUS_SUCCESS);
    EXPECT_EQ(size, 65536u);
    // A count larger than the room is refused and queues nothing: the full size is still accepted
    // next.
    EXPECT_NE(NEXUS_AudioPlayback_WriteComplete(pcm, size + 1), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_AudioPlayback_WriteComplete(pcm, size), NEXUS_SUCCESS);
    NEXUS_AudioPlayback_GetBuffer(pcm, &buf, &size);
    EXPECT_EQ(size, 0u);  // full

    // 44100 samples * 2 channels * 2 bytes = 176400 bytes a second, or 17640 per 100 ms step.
    const size_t per_second = 44100 * 2 * 2;
    NEXUS_AudioPlaybackStatus st;
    for (int step = 1; step <= 3; step++) {
        advance_ms(100);
        NEXUS_AudioPlayback_GetStatus(pcm, &st);
        // Leaves 47896, 30256 and then 12616 bytes.
        EXPECT_EQ(st.queuedBytes, 65536u - per_second * step / 10) << step;
    }
    ASSERT_TRUE(eventually([&] { return data.load() > 0; }));  // room freed up
    NEXUS_AudioPlayback_GetBuffer(pcm, &buf, &size);
    EXPECT_EQ(size, per_second * 3 / 10);  // the room at the end of the ring
    // The last 12616 bytes need only about 72 ms. The queue must stop at 0 and the played count at
    // what was written.
    advance_ms(1000);
    NEXUS_AudioPlayback_GetStatus(pcm, &st);
    EXPECT_EQ(st.queuedBytes, 0u);
    EXPECT_EQ(st.playedBytes, 65536u);

    // An empty queue owes nothing: new data starts draining from when it comes.
    NEXUS_AudioPlayback_GetBuffer(pcm, &buf, &size);
    NEXUS_AudioPlayback_WriteComplete(pcm, 17640);
    advance_ms(50);
    NEXUS_AudioPlayback_GetStatus(pcm, &st);
    // Of the 100 ms written, 50 ms have drained: 8820 of 17640 bytes remain. Had the idle time
    // before the write counted, nothing would be left.
    EXPECT_EQ(st.queuedBytes, 17640u - per_second / 20);

    // Stopping drops the 8820 bytes still queued.
    NEXUS_AudioPlayback_Stop(pcm);
    NEXUS_AudioPlayback_GetStatus(pcm, &st);
    EXPECT_FALSE(st.started);
    EXPECT_EQ(st.queuedBytes, 0u);
    NEXUS_AudioPlayback_Close(pcm);
    plat_clock_set_manual(false);
}

// On the real clock a playing file's worker waits for the file's end and an empty audio channel
// for a write, each woken by what changes them (play, seek, a write, the stop): neither looks
// every 50 ms, as they did, and the end and the data still come at their time.
TEST(MediaTiming, WorkersWithNothingToDoWaitForTheirWork) {
    TestRoot root;
    // The plain MediaChain, not Chain, since this test needs the real clock; decoding is therefore
    // switched off and on by hand.
    MediaChain c;
    plat_media_set_decoding(false);
    ASSERT_TRUE(c.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause));
    ASSERT_EQ(c.start(), NEXUS_SUCCESS);
    NEXUS_AudioPlaybackHandle pcm = NEXUS_AudioPlayback_Open(1, nullptr);
    ASSERT_NE(pcm, nullptr);
    std::atomic<int> data{0};
    NEXUS_AudioPlaybackStartSettings ss;
    NEXUS_AudioPlayback_GetDefaultStartSettings(&ss);
    ss.dataCallback = {count, &data, 0};
    ASSERT_EQ(NEXUS_AudioPlayback_Start(pcm, &ss), NEXUS_SUCCESS);

    // Waits until both workers can be counted, so that the baselines below are real counts.
    ASSERT_TRUE(wait_real(
        [] { return thread_wakeups("playback ", 0, true) >= 0 && thread_wakeups("audio playback") >= 0; }, 3000));
    const long file0 = thread_wakeups("playback ", 0, true), pcm0 = thread_wakeups("audio playback");
    // A worker looking every 50 ms would wake about 20 times in this second; the limit of 3 leaves
    // room for a few stray wakeups.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_LE(thread_wakeups("playback ", 0, true) - file0, 3) << "the playing file's worker";
    EXPECT_LE(thread_wakeups("audio playback") - pcm0, 3) << "the empty channel's worker";

    // A write wakes the channel's worker: the room it frees is reported as it drains.
    void* buf;
    size_t size;
    ASSERT_EQ(NEXUS_AudioPlayback_GetBuffer(pcm, &buf, &size), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_AudioPlayback_WriteComplete(pcm, 4410 * 4), NEXUS_SUCCESS);  // 100 ms
    EXPECT_TRUE(wait_real([&] { return data.load() > 0; }, 3000));
    // The file's end comes at its time (3 s from the start).
    EXPECT_TRUE(wait_real([&] { return c.ends.load() == 1; }, 10000));
    NEXUS_AudioPlayback_Stop(pcm);
    NEXUS_AudioPlayback_Close(pcm);
    plat_media_set_decoding(true);
}
