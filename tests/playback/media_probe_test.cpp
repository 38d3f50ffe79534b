/*
 * Copies small media clips into a temporary file tree, has Media_Probe read them and checks what
 * it reports about container, streams and length. The container type comes back as the return
 * value, while the rest lands in globals shared with the player, so a test builds a Machine first
 * to clear them, then probes, then reads them. Printed and logged text is checked as well, and for
 * that the capture has to be open before the probe runs. The last test takes the step after a
 * probe, where set_song_type_to_default replaces the probed values according to the item's kind.
 */
#include "playback/media_probe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/test_media.h"

namespace {
// A fresh machine with every probe global cleared, as at start-up.
struct Machine {
    TestRoot root;
    // The globals outlive a Machine, so without this reset a test would start from the streams of
    // the clip probed before it. g_video_type and g_song_type are not reset here; a test that sets
    // them has to put them back itself.
    Machine() {
        g_SongPlaySec = g_SongTotalSec = g_DVD_cur_sec = 0;
        g_vga_preview_flag = 0;
        Device_Effect_Flag = 0;
        for (int i = 0; i < 8; i++) audio_track_pid[i] = audio_track_codec[i] = 0;
        audio_track_count = 0;
        audio_sample_rate = 0;
        audio_channel_count = 0;
        v_pid = a_pid = 0;
        v_codec = NEXUS_VideoCodec_eUnknown;
        a_codec = NEXUS_AudioCodec_eUnknown;
        audio_bps = 0;
        g_hd_flag = 0;
    }
    // Returns the probe's transport type, 0 when there is none. The path goes in as a writable
    // buffer, hence the local string and data() instead of a literal.
    int probe(const std::string& clip) {
        put_media(root, clip, "/mnt/net1/" + clip);
        std::string path = "/mnt/net1/" + clip;
        return Media_Probe(path.data());
    }
};

// Reads just the first audio_track_count entries, so leftovers behind the count do not disturb a
// comparison.
std::vector<std::pair<int, int>> tracks() {
    std::vector<std::pair<int, int>> t;
    for (int i = 0; i < audio_track_count; i++) t.emplace_back(audio_track_pid[i], audio_track_codec[i]);
    return t;
}

// What one clip must yield. a_pid and a_codec stand apart from the track list because they can
// disagree with it: for mp2_dts.mkv a_pid is 3 while the one recorded track is 2.
struct Case {
    const char* clip;
    int transport;
    unsigned v_pid;
    NEXUS_VideoCodec v_codec;
    unsigned a_pid;
    NEXUS_AudioCodec a_codec;
    std::vector<std::pair<int, int>> tracks;
    unsigned rate, channels, bps, seconds;
    char hd;
};

// Program streams keep their stream ids (0xE0, 0xC0, 0x80BD) and the transport stream its PIDs;
// the other containers count streams from 1, so audio is 2 behind a video stream and 1 without
// one. A pid of 0 means no such stream. Transport 0 does not mean that nothing was filled in:
// tone.flac still gives a track, a rate and a length.
const Case kCases[] = {
    {"mpeg2_ps.mpg", NEXUS_TransportType_eVob, 0xE0, NEXUS_VideoCodec_eMpeg2, 0xC0, NEXUS_AudioCodec_eMpeg,
     {{0xC0, NEXUS_AudioCodec_eMpeg}}, 48000, 2, 16, 3, 0},
    {"vcd.mpg", NEXUS_TransportType_eMpeg1Ps, 0xE0, NEXUS_VideoCodec_eMpeg1, 0xC0, NEXUS_AudioCodec_eMpeg,
     {{0xC0, NEXUS_AudioCodec_eMpeg}}, 44100, 2, 16, 3, 0},
    // A video CD's second audio stream (0xC1) is not a track of its own.
    {"mpeg1_2tracks.mpg", NEXUS_TransportType_eMpeg1Ps, 0xE0, NEXUS_VideoCodec_eMpeg1, 0xC0, NEXUS_AudioCodec_eMpeg,
     {{0xC0, NEXUS_AudioCodec_eMpeg}}, 44100, 2, 16, 2, 0},
    {"dvd.vob", NEXUS_TransportType_eVob, 0xE0, NEXUS_VideoCodec_eMpeg2, 0x80BD, NEXUS_AudioCodec_eAc3,
     {{0x80BD, NEXUS_AudioCodec_eAc3}}, 48000, 2, 16, 2, 0},
    {"mpeg4.avi", NEXUS_TransportType_eAvi, 1, NEXUS_VideoCodec_eMpeg4Part2, 2, NEXUS_AudioCodec_eMp3,
     {{2, NEXUS_AudioCodec_eMp3}}, 44100, 2, 16, 2, 0},
    {"h264_aac.mp4", NEXUS_TransportType_eMp4, 1, NEXUS_VideoCodec_eH264, 2, NEXUS_AudioCodec_eAac,
     {{2, NEXUS_AudioCodec_eAac}}, 48000, 2, 16, 2, 1},
    // The DTS track (3) is met last but not recorded; the format stays the MP2 track's.
    {"mp2_dts.mkv", NEXUS_TransportType_eMkv, 1, NEXUS_VideoCodec_eMpeg4Part2, 3, NEXUS_AudioCodec_eDts,
     {{2, NEXUS_AudioCodec_eMpeg}}, 48000, 2, 16, 2, 0},
    // Four tracks met as 0x104, 0x102, 0x103, 0x101: the first three, in stream order.
    {"four_tracks.ts", NEXUS_TransportType_eTs, 0x100, NEXUS_VideoCodec_eMpeg2, 0x101, NEXUS_AudioCodec_eMpeg,
     {{0x102, NEXUS_AudioCodec_eMpeg}, {0x103, NEXUS_AudioCodec_eMpeg}, {0x104, NEXUS_AudioCodec_eMpeg}},
     48000, 2, 16, 2, 0},
    // WMV 8 video is no codec of the platform.
    {"wmv.wmv", NEXUS_TransportType_eAsf, 1, NEXUS_VideoCodec_eUnknown, 2, NEXUS_AudioCodec_eWmaStd,
     {{2, NEXUS_AudioCodec_eWmaStd}}, 44100, 2, 16, 2, 0},
    {"song.mp3", NEXUS_TransportType_eEs, 0, NEXUS_VideoCodec_eUnknown, 1, NEXUS_AudioCodec_eMp3,
     {{1, NEXUS_AudioCodec_eMp3}}, 44100, 2, 16, 3, 0},
    {"song.wav", NEXUS_TransportType_eWav, 0, NEXUS_VideoCodec_eUnknown, 1, NEXUS_AudioCodec_ePcmWav,
     {{1, NEXUS_AudioCodec_ePcmWav}}, 44100, 2, 16, 3, 0},
    {"bg.m2v", NEXUS_TransportType_eEs, 1, NEXUS_VideoCodec_eMpeg2, 0, NEXUS_AudioCodec_eUnknown, {}, 0, 0, 0, 2, 0},
    // A container the platform does not play translates to 0.
    {"tone.flac", 0, 0, NEXUS_VideoCodec_eUnknown, 1, NEXUS_AudioCodec_eUnknown, {{1, NEXUS_AudioCodec_eUnknown}},
     44100, 1, 16, 1, 0},
};
}  // namespace

TEST(MediaProbe, TranslatesEachClipIntoTheDecodersNumbering) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.clip);
        // A new Machine for each clip, so that a value left by the clip before cannot pass for a
        // result.
        Machine m;
        CaptureFd out(1);
        EXPECT_EQ(m.probe(c.clip), c.transport);
        std::string printed = out.finish();
        EXPECT_EQ(v_pid, c.v_pid);
        EXPECT_EQ(v_codec, c.v_codec);
        EXPECT_EQ(a_pid, c.a_pid);
        EXPECT_EQ(a_codec, c.a_codec);
        EXPECT_EQ(tracks(), c.tracks);
        EXPECT_EQ(audio_sample_rate, c.rate);
        EXPECT_EQ((unsigned)audio_channel_count, c.channels);
        EXPECT_EQ(audio_bps, c.bps);
        EXPECT_EQ(g_SongTotalSec, c.seconds);
        EXPECT_EQ(g_hd_flag, c.hd);
        // bg.m2v has no audio stream, so no audio line is demanded of it.
        if (c.a_pid) {
            EXPECT_NE(printed.find("audio track 0x"), std::string::npos) << printed;
        }
    }
}

TEST(MediaProbe, PrintsThePlatformNames) {
    Machine m;
    CaptureFd out(1);
    m.probe("h264_aac.mp4");
    std::string printed = out.finish();
    // The audio line is matched only up to "bitrate = ", which leaves the bitrate itself open.
    for (const char* line : {"bstream_mpeg_type_mp4\n", "video track 0x01 codec:0x1b\n", "NEXUS_VideoCodec_eH264\n",
                             "audio track 0x02 codec:0xf, channel_count = 2, sample_size = 16, bitrate = ",
                             "sample_rate = 48000\n", "NEXUS_AudioCodec_eAac\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << " in " << printed;
    // The container is printed under its bstream name, not under that of the returned enum value.
    EXPECT_EQ(printed.find("NEXUS_TransportType_eMp4"), std::string::npos);
}

TEST(MediaProbe, VideoCdFileIsProbedASecondTimeAsAProgramStream) {
    Machine m;
    m.root.write("/mnt/cdrom/mpegav/avseq01.dat", "");
    write_cdxa(media_path("vcd.mpg"), m.root.host("/mnt/cdrom/mpegav/avseq01.dat"));
    CaptureFd err(2);
    char path[] = "/mnt/cdrom/mpegav/avseq01.dat";
    EXPECT_EQ(Media_Probe(path), NEXUS_TransportType_eMpeg1Ps);
    std::string log = err.finish();
    EXPECT_EQ(v_pid, 0xE0);
    EXPECT_EQ(a_pid, 0xC0);
    EXPECT_EQ(tracks(), (std::vector<std::pair<int, int>>{{0xC0, NEXUS_AudioCodec_eMpeg}}));
    EXPECT_EQ(g_SongTotalSec, 3u);
    // Searching again from first + 1 proves a second open of the file. The line checked after it
    // shows a pass with pids and codecs all 0, although the globals end up with 0xE0 and 0xC0.
    size_t first = log.find("open media file '/mnt/cdrom/mpegav/avseq01.dat' for probing");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("open media file", first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("/mnt/cdrom/mpegav/avseq01.dat, (0, 0), a_codec = (0, 0), v_codec = (0, 0), cdxa_format = 20"),
              std::string::npos)
        << log;
}

// The AVI probed first supplies the values that both failures must leave standing: video pid 1,
// MPEG-4 Part 2 and MP3.
TEST(MediaProbe, UnreadableOrUnknownFilesGiveZeroAndKeepThePreviousStreams) {
    Machine m;
    m.probe("mpeg4.avi");
    char missing[] = "/mnt/net1/missing.mpg";
    {
        CaptureFd err(2);
        EXPECT_EQ(Media_Probe(missing), 0);
        EXPECT_NE(err.finish().find("can't open media file '/mnt/net1/missing.mpg' for probing"), std::string::npos);
    }
    EXPECT_EQ(v_pid, 1);
    EXPECT_EQ(a_codec, NEXUS_AudioCodec_eMp3);

    // This file exists and opens but holds no known format, so it fails at parsing and logs a
    // different message from the missing one.
    std::string junk(4096, '\x5A');
    m.root.write("/mnt/net1/junk.mpg", junk);
    char junk_path[] = "/mnt/net1/junk.mpg";
    CaptureFd err(2);
    EXPECT_EQ(Media_Probe(junk_path), 0);
    EXPECT_NE(err.finish().find("parse fail : filepath = /mnt/net1/junk.mpg"), std::string::npos);
    EXPECT_EQ(v_codec, NEXUS_VideoCodec_eMpeg4Part2);
}

TEST(MediaProbe, ProbeDuringASongKeepsItsLength) {
    Machine m;
    // The clip lasts 3 seconds, so 181 can remain only if the probe leaves the length alone.
    g_SongTotalSec = 181;
    g_SongPlaySec = 91;
    m.probe("mpeg2_ps.mpg");
    EXPECT_EQ(g_SongTotalSec, 181u);
    // With the song's play time back at 0, the disc's time alone has to protect the length.
    g_SongPlaySec = 0;
    g_DVD_cur_sec = 5;  // a disc item counts as playing too
    m.probe("mpeg2_ps.mpg");
    EXPECT_EQ(g_SongTotalSec, 181u);
}

TEST(MediaProbe, PreviewOrEffectProbeLeavesThePlayingItemsTracks) {
    // Pass 0 sets the effect flag and pass 1 the preview flag, so each is shown to be enough by
    // itself.
    for (int preview : {0, 1}) {
        Machine m;
        m.probe("four_tracks.ts");
        if (preview)
            g_vga_preview_flag = 1;
        else
            Device_Effect_Flag = 1;
        m.probe("mpeg4.avi");
        // The current stream ids and codec do follow the new clip; the track list and sample rate
        // stay those of four_tracks.ts, 3 tracks at 48000 instead of 1 at 44100.
        EXPECT_EQ(v_pid, 1);
        EXPECT_EQ(a_pid, 2);
        EXPECT_EQ(a_codec, NEXUS_AudioCodec_eMp3);
        EXPECT_EQ(tracks().size(), 3u);
        EXPECT_EQ(audio_track_pid[0], 0x102);
        EXPECT_EQ(audio_sample_rate, 48000);
    }
}

// For video types 0 and 1 the song type decides: '1' and '2' give MPEG-1, '3' and 'J' give MPEG-2.
// The rows for types 2 and 3 give AVI and ASF.
TEST(MediaProbe, FallbackValuesFollowTheItemKind) {
    struct Row {
        char video_type, song_type;
        int transport;
        NEXUS_VideoCodec v;
        NEXUS_AudioCodec a;
        unsigned vp, ap;
    } rows[] = {
        {2, '3', NEXUS_TransportType_eAvi, NEXUS_VideoCodec_eMpeg4Part2, NEXUS_AudioCodec_eMpeg, 1, 2},
        {3, '3', NEXUS_TransportType_eAsf, NEXUS_VideoCodec_eVc1SimpleMain, NEXUS_AudioCodec_eWmaStd, 1, 2},
        {0, '1', NEXUS_TransportType_eMpeg1Ps, NEXUS_VideoCodec_eMpeg1, NEXUS_AudioCodec_eMpeg, 0xE0, 0xC0},
        {1, '2', NEXUS_TransportType_eMpeg1Ps, NEXUS_VideoCodec_eMpeg1, NEXUS_AudioCodec_eMpeg, 0xE0, 0xC0},
        {0, '3', NEXUS_TransportType_eMpeg2Pes, NEXUS_VideoCodec_eMpeg2, NEXUS_AudioCodec_eMpeg, 0xE0, 0xC0},
        {1, 'J', NEXUS_TransportType_eMpeg2Pes, NEXUS_VideoCodec_eMpeg2, NEXUS_AudioCodec_eMpeg, 0xE0, 0xC0},
        // Any other kind keeps the probe's values.
        {5, '3', NEXUS_TransportType_eEs, NEXUS_VideoCodec_eUnknown, NEXUS_AudioCodec_eMp3, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE((int)r.video_type);
        Machine m;
        // Leaves one track at 44100 with 2 channels, so the zeros expected below show that the
        // call cleared them, even for the kind that keeps its pids and codecs.
        m.probe("song.mp3");
        // Differs from the 16 that the probe stores, so a rewritten value would show.
        audio_bps = 24;
        g_video_type = r.video_type;
        g_song_type = r.song_type;
        int type = NEXUS_TransportType_eEs;
        set_song_type_to_default(&type);
        EXPECT_EQ(type, r.transport);
        EXPECT_EQ(v_codec, r.v);
        EXPECT_EQ(a_codec, r.a);
        EXPECT_EQ(v_pid, r.vp);
        EXPECT_EQ(a_pid, r.ap);
        EXPECT_EQ(audio_track_count, 0);
        EXPECT_EQ(audio_track_pid[0], 0);
        EXPECT_EQ(audio_sample_rate, 0);
        EXPECT_EQ(audio_channel_count, 0);
        EXPECT_EQ(audio_bps, 24);  // left alone
    }
    // Machine does not clear these two, so they would carry over into later tests.
    g_video_type = 0;
    g_song_type = 0;
}
