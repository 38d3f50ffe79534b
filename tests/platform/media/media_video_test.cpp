// Decoders showing pictures in real time: file playback into video windows, and a video CD
// fed through a playpump.
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/display/nexus_display_impl.h"
#include "platform/media/nexus_media.h"
#include "platform/media/nexus_media_impl.h"
#include "platform/host/plat_clock.h"
#include "support/media_chain.h"
#include "support/test_media.h"

namespace {
using Pixels = std::vector<uint32_t>;

bool eventually(const std::function<bool()>& cond, uint64_t ms = 3000) {
    for (uint64_t t0 = plat_real_ms(); plat_real_ms() - t0 < ms;) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

Pixels from_bytes(const std::string& bytes) {
    Pixels px(bytes.size() / 4);
    memcpy(px.data(), bytes.data(), px.size() * 4);
    return px;
}

double mean_channel(const Pixels& px, int shift) {
    double sum = 0;
    for (uint32_t p : px) sum += (p >> shift) & 0xFF;
    return px.empty() ? 0 : sum / (double)px.size();
}
double mean_red(const Pixels& px) { return mean_channel(px, 16); }

// Mean difference per colour channel of two pictures of the same size.
double difference(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++)
        for (int s = 0; s < 24; s += 8) sum += std::abs((int)((a[i] >> s) & 0xFF) - (int)((b[i] >> s) & 0xFF));
    return sum / (double)(a.size() * 3);
}

Pixels capture(NEXUS_VideoDecoderHandle decoder, unsigned* w = nullptr, unsigned* h = nullptr) {
    NEXUS_StripedSurfaceHandle s = NEXUS_VideoDecoder_CreateStripedSurface(decoder);
    if (s == nullptr) return {};
    unsigned width, height;
    const uint32_t* px = plat_striped_surface_pixels(s, &width, &height);
    Pixels out(px, px + (size_t)width * height);
    if (w) *w = width;
    if (h) *h = height;
    NEXUS_StripedSurface_Destroy(s);
    return out;
}

uint32_t position(NEXUS_PlaybackHandle p) {
    NEXUS_PlaybackStatus s;
    NEXUS_Playback_GetStatus(p, &s);
    return s.position;
}

// The clip starts at 0.523344 s; its pictures run at 29.97 Hz from 0.533367 s (45 kHz units).
constexpr double kClipStart = 0.523344 * 45000, kFirstPicture = 0.533367 * 45000, kPictureTime = 45000 / 29.97;

// The number of the picture on show ms into the clip.
int picture_at(uint32_t ms) { return (int)std::floor((kClipStart + ms * 45.0 - kFirstPicture) / kPictureTime); }

struct Shot {
    Pixels pixels;
    unsigned width = 0, height = 0;
    int picture = -1;  // its number in the clip
    uint32_t held_ms = 0;  // the position the playback was paused at
};

// Plays until the position reaches ms, pauses, and captures the picture once the decoder
// shows the one due at the held clock.
Shot shoot_at(MediaChain& chain, uint32_t ms) {
    Shot shot;
    if (!eventually([&] { return position(chain.playback) >= ms; })) return shot;
    NEXUS_Playback_Pause(chain.playback);
    shot.held_ms = position(chain.playback);
    uint32_t stc = chain.stc_now();
    if (!eventually([&] { return stc - chain.video_status().pts < (uint32_t)kPictureTime; })) return shot;
    shot.pixels = capture(chain.video, &shot.width, &shot.height);
    shot.picture = (int)std::lround((chain.video_status().pts - kFirstPicture) / kPictureTime);
    return shot;
}
}  // namespace

TEST(MediaVideo, PlayingClipShowsItsPictureOfTheMomentInTheWindows) {
    TestRoot root;
    MediaChain chain;
    ASSERT_TRUE(chain.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause));
    ASSERT_EQ(chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2), NEXUS_SUCCESS);
    NEXUS_VideoDecoderHandle video = chain.video;
    NEXUS_PlaybackHandle playback = chain.playback;
    TwoScreens screens;
    NEXUS_VideoWindowHandle tv = screens.tv, touch = screens.touch;
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(touch, nullptr);
    ASSERT_EQ(NEXUS_VideoWindow_AddInput(tv, NEXUS_VideoDecoder_GetConnector(video)), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_VideoWindow_AddInput(touch, NEXUS_VideoDecoder_GetConnector(video)), NEXUS_SUCCESS);
    EXPECT_NE(NEXUS_VideoWindow_AddInput(tv, NEXUS_VideoDecoder_GetConnector(video)), NEXUS_SUCCESS);
    EXPECT_EQ(NEXUS_VideoDecoder_CreateStripedSurface(video), nullptr);  // nothing shown yet
    ASSERT_EQ(chain.start(), NEXUS_SUCCESS);

    Shot early = shoot_at(chain, 200);
    ASSERT_EQ(NEXUS_Playback_Play(playback), NEXUS_SUCCESS);
    Shot later = shoot_at(chain, 1500);
    int tv_width = 0, touch_height = 0;
    Pixels in_tv(TwoScreens::picture(tv, &tv_width)), in_touch(TwoScreens::picture(touch, nullptr, &touch_height));

    // Each picture is the clip's picture of the moment the clock stood at, as the ffmpeg tool
    // decodes it; the moments are 0.2 s and 1.5 s, or later where a loaded machine paused late.
    EXPECT_EQ(early.width, 720u);
    EXPECT_EQ(early.height, 480u);
    EXPECT_GE(early.picture, picture_at(200));
    EXPECT_LE(early.picture, picture_at(early.held_ms) + 12);
    EXPECT_GE(later.picture, picture_at(1500));
    EXPECT_LE(later.picture, picture_at(later.held_ms) + 12);
    EXPECT_LT(difference(early.pixels, from_bytes(extract_picture("mpeg2_ps.mpg", early.picture))), 2.0);
    EXPECT_LT(difference(later.pixels, from_bytes(extract_picture("mpeg2_ps.mpg", later.picture))), 2.0);
    // The red level tells the time (255 * t / 3): the two differ.
    EXPECT_GT(mean_red(later.pixels) - mean_red(early.pixels), 60.0);
    EXPECT_GT(difference(later.pixels, early.pixels), 20.0);
    // Both windows were handed the picture.
    EXPECT_EQ(tv_width, 720);
    EXPECT_EQ(touch_height, 480);
    EXPECT_EQ(in_tv, later.pixels);
    EXPECT_EQ(in_touch, later.pixels);

    NEXUS_VideoDecoderStatus st;
    NEXUS_VideoDecoder_GetStatus(video, &st);
    EXPECT_GT(st.numDisplayed, 10u);
    EXPECT_TRUE(st.firstPtsPassed);

    // A window whose inputs are removed is handed nothing more, while the other still is.
    ASSERT_EQ(NEXUS_Playback_Play(playback), NEXUS_SUCCESS);
    NEXUS_VideoWindow_RemoveAllInputs(touch);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(TwoScreens::picture(touch).empty());
    EXPECT_EQ(plat_window_input_count(tv), 1);
    NEXUS_VideoInput_Shutdown(NEXUS_VideoDecoder_GetConnector(video));
    EXPECT_EQ(plat_window_input_count(tv), 0);
}

// A stopped decoder leaves its windows black, their inputs kept: an item without a picture after
// it (music) does not show the last picture of the item before.
TEST(MediaVideo, AStoppedDecoderLeavesItsWindowsBlackUntilItShowsAgain) {
    TestRoot root;
    MediaChain chain;
    ASSERT_TRUE(chain.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause));
    TwoScreens screens;
    ASSERT_EQ(chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_VideoWindow_AddInput(screens.tv, NEXUS_VideoDecoder_GetConnector(chain.video)), NEXUS_SUCCESS);
    ASSERT_EQ(chain.start(), NEXUS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return !TwoScreens::picture(screens.tv).empty(); }));

    NEXUS_VideoDecoder_Stop(chain.video);
    EXPECT_TRUE(TwoScreens::picture(screens.tv).empty());
    EXPECT_EQ(plat_window_input_count(screens.tv), 1);

    NEXUS_Playback_Stop(chain.playback);
    ASSERT_EQ(chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_Playback_Start(chain.playback, chain.file, nullptr), NEXUS_SUCCESS);
    EXPECT_TRUE(eventually([&] { return !TwoScreens::picture(screens.tv).empty(); }));
}

namespace {
// A video CD track's sectors, a video decoder and a playpump on one STC channel, fed as the
// disc feeder feeds them.
struct VcdPump {
    TestRoot root;
    std::string data;
    NEXUS_StcChannelHandle stc = NEXUS_StcChannel_Open(0, nullptr);
    NEXUS_VideoDecoderHandle video = NEXUS_VideoDecoder_Open(0, nullptr);
    NEXUS_PlaypumpHandle pump = NEXUS_Playpump_Open(0, nullptr);
    size_t fed = 0;

    VcdPump() {
        std::string dat = root.host("/mnt/cdrom/mpegav/avseq01.dat");
        root.write("/mnt/cdrom/mpegav/avseq01.dat", "");
        write_cdxa(media_path("vcd.mpg"), dat);
        data = root.read("/mnt/cdrom/mpegav/avseq01.dat");
        NEXUS_PlaypumpSettings pps;
        NEXUS_Playpump_GetSettings(pump, &pps);
        pps.transportType = NEXUS_TransportType_eMpeg1Ps;
        NEXUS_Playpump_SetSettings(pump, &pps);
    }
    ~VcdPump() {
        NEXUS_VideoDecoder_Stop(video);
        NEXUS_Playpump_Close(pump);
        NEXUS_VideoDecoder_Close(video);
        NEXUS_StcChannel_Close(stc);
    }
    bool start() {
        if (NEXUS_Playpump_Start(pump) != NEXUS_SUCCESS) return false;
        NEXUS_PlaypumpOpenPidChannelSettings pids;
        NEXUS_Playpump_GetDefaultOpenPidChannelSettings(&pids);
        pids.pidType = NEXUS_PidType_eVideo;
        NEXUS_VideoDecoderStartSettings vs;
        NEXUS_VideoDecoder_GetDefaultStartSettings(&vs);
        vs.pidChannel = NEXUS_Playpump_OpenPidChannel(pump, 0xE0, &pids);
        vs.codec = NEXUS_VideoCodec_eMpeg1;
        vs.stcChannel = stc;
        return NEXUS_VideoDecoder_Start(video, &vs) == NEXUS_SUCCESS;
    }
    // Feeds 32 KiB at most per write for ms milliseconds (the whole track fits in the buffer).
    void feed_for(int ms) {
        const uint64_t t0 = plat_real_ms();
        while (plat_real_ms() - t0 < (uint64_t)ms && fed < data.size()) {
            void* buf;
            size_t size;
            ASSERT_EQ(NEXUS_Playpump_GetBuffer(pump, &buf, &size), NEXUS_SUCCESS);
            size = std::min({size, (size_t)32768, data.size() - fed});
            if (size == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            memcpy(buf, data.data() + fed, size);
            ASSERT_EQ(NEXUS_Playpump_WriteComplete(pump, 0, size), NEXUS_SUCCESS);
            fed += size;
        }
        const int left = ms - (int)(plat_real_ms() - t0);
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    NEXUS_VideoDecoderStatus status() {
        NEXUS_VideoDecoderStatus st;
        NEXUS_VideoDecoder_GetStatus(video, &st);
        return st;
    }
    uint32_t stc_now() {
        uint32_t now;
        NEXUS_StcChannel_GetStc(stc, &now);
        return now;
    }
};
}  // namespace

TEST(MediaVideo, VideoCdSectorsFedThroughThePlaypumpArePaced) {
    VcdPump v;
    void* buf;
    size_t size;
    EXPECT_NE(NEXUS_Playpump_GetBuffer(v.pump, &buf, &size), NEXUS_SUCCESS);  // not started
    ASSERT_TRUE(v.start());
    v.feed_for(1000);
    // The whole 3-second file fits in the buffer, but it is taken at the pace of its time.
    NEXUS_PlaypumpStatus ps;
    NEXUS_Playpump_GetStatus(v.pump, &ps);
    EXPECT_EQ(v.fed, v.data.size());
    EXPECT_GT(ps.fifoDepth, v.data.size() / 4);
    EXPECT_LT(ps.bytesPlayed, v.data.size());

    NEXUS_VideoDecoderStatus st = v.status();
    EXPECT_TRUE(st.firstPtsPassed);
    EXPECT_GT(st.numDisplayed, 10u);
    EXPECT_EQ(st.sourceHorizontalSize, 352u);
    unsigned w = 0, h = 0;
    Pixels now = capture(v.video, &w, &h);
    EXPECT_EQ(w, 352u);
    EXPECT_EQ(h, 240u);
    // About a second in: the red level of the picture is about 85.
    EXPECT_NEAR(mean_red(now), 85.0, 30.0);
    EXPECT_NEAR((double)(int32_t)(v.stc_now() - st.pts), 0.0, 45.0 * 200);

    // Pause holds the clock and the consumption; flush empties the buffer, and the decoder's
    // flush leaves it without a picture time until data after it shows (a time of the data
    // flushed would be taken for the new place's).
    NEXUS_Playpump_SetPause(v.pump, true);
    const uint32_t held = v.stc_now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(v.stc_now(), held);
    NEXUS_Playpump_Flush(v.pump);
    NEXUS_Playpump_GetStatus(v.pump, &ps);
    EXPECT_EQ(ps.fifoDepth, 0u);
    NEXUS_VideoDecoder_Flush(v.video);
    EXPECT_EQ(v.status().pts, 0u);
}

// The clock an earlier item left (a file playback holds it where it ended) is no clock for the
// disc's stream: its first time stamp sets it, and the pictures go on past the old time,
// whether the stream starts paused or not.
TEST(MediaVideo, APlaypumpsStreamSetsTheClockTheLastItemLeftHeld) {
    for (bool paused_first : {false, true}) {
        SCOPED_TRACE(paused_first ? "paused at its start" : "playing from its start");
        VcdPump v;
        stc_set(v.stc, 45000, false);  // held at 1 s, where a song ended
        ASSERT_TRUE(v.start());
        if (paused_first) {
            NEXUS_Playpump_SetPause(v.pump, true);
            v.feed_for(300);
            NEXUS_Playpump_SetPause(v.pump, false);
        }
        v.feed_for(2200);
        const uint32_t a = v.stc_now();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_GT(v.stc_now(), a) << "the clock runs";
        // The 3-second clip starts at about 0.5 s: 2.2 s of play show a picture past 2 s.
        EXPECT_GT(v.status().pts, 2u * 45000) << "pictures past the held clock's time and its lead";
    }
}

namespace {
// A file playback with a video decoder on it, real clock.
struct VideoChain : MediaChain {
    TestRoot root;
    void play(const char* clip, NEXUS_TransportType transport, unsigned pid, NEXUS_VideoCodec codec) {
        ASSERT_TRUE(open(root, clip, transport, NEXUS_PlaybackLoopMode_ePause));
        ASSERT_EQ(start_video(pid, codec), NEXUS_SUCCESS);
        ASSERT_EQ(start(), NEXUS_SUCCESS);
    }
};
}  // namespace

TEST(MediaVideo, EveryContainerShowsPicturesOnTheProbesStreamNumber) {
    struct Clip {
        const char* name;
        NEXUS_TransportType transport;
        unsigned pid;
        NEXUS_VideoCodec codec;
        unsigned width;
    } clips[] = {
        {"vcd.mpg", NEXUS_TransportType_eMpeg1Ps, 0xE0, NEXUS_VideoCodec_eMpeg1, 352},
        {"dvd.vob", NEXUS_TransportType_eVob, 0xE0, NEXUS_VideoCodec_eMpeg2, 720},
        {"four_tracks.ts", NEXUS_TransportType_eTs, 0x100, NEXUS_VideoCodec_eMpeg2, 352},
        {"mpeg4.avi", NEXUS_TransportType_eAvi, 1, NEXUS_VideoCodec_eMpeg4Part2, 640},
        {"h264_aac.mp4", NEXUS_TransportType_eMp4, 1, NEXUS_VideoCodec_eH264, 1280},
        {"mp2_dts.mkv", NEXUS_TransportType_eMkv, 1, NEXUS_VideoCodec_eMpeg4Part2, 720},
        {"wmv.wmv", NEXUS_TransportType_eAsf, 1, NEXUS_VideoCodec_eUnknown, 320},
        {"bg.m2v", NEXUS_TransportType_eEs, 1, NEXUS_VideoCodec_eMpeg2, 720},
    };
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        VideoChain chain;
        chain.play(c.name, c.transport, c.pid, c.codec);
        ASSERT_TRUE(eventually([&] { return chain.video_status().numDisplayed >= 3; }));
        EXPECT_EQ(chain.video_status().sourceHorizontalSize, c.width);
    }
}

TEST(MediaVideo, WrongStreamNumberShowsNothing) {
    VideoChain chain;
    chain.play("mpeg4.avi", NEXUS_TransportType_eAvi, 0xE0, NEXUS_VideoCodec_eMpeg2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(chain.video_status().firstPtsPassed);
    EXPECT_EQ(NEXUS_VideoDecoder_CreateStripedSurface(chain.video), nullptr);
}

TEST(MediaVideo, SeekingShowsThePictureOfTheNewPlace) {
    VideoChain chain;
    chain.play("bg.m2v", NEXUS_TransportType_eEs, 1, NEXUS_VideoCodec_eMpeg2);
    ASSERT_EQ(NEXUS_Playback_Pause(chain.playback), NEXUS_SUCCESS);
    ASSERT_EQ(NEXUS_Playback_Seek(chain.playback, 1500), NEXUS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return mean_red(capture(chain.video)) > 115; }));
    ASSERT_EQ(NEXUS_Playback_Seek(chain.playback, 0), NEXUS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return mean_red(capture(chain.video)) < 5; }));
}
