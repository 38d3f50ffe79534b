/*
 * Runs sample clips through the bmedia probe and compares the container type, duration and track
 * list it reports with known values. The local helper opens a file, parses it and copies the
 * result into a plain struct, so tests can compare it after the library's objects are freed. A
 * table of clips drives the main test. The others call the library directly, or probe files made
 * on the spot: a video CD wrapper around a clip, and a file of patterned bytes.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/media/bmedia_probe.h"
#include "support/test_media.h"

namespace {
struct Track {
    bmedia_track_type type;
    unsigned number;
    unsigned codec;
    unsigned a, b;  // width and height, or channels and sample rate
    // Compares all five fields, so comparing two track vectors also checks the order in which the
    // probe lists the tracks.
    bool operator==(const Track&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Track.
// std::hex sticks to the stream: without the std::dec a width of 720 would print as 2d0.
void PrintTo(const Track& t, std::ostream* os) {
    *os << (t.type == bmedia_track_type_video ? "video" : "audio") << " 0x" << std::hex << t.number
        << " codec 0x" << t.codec << std::dec << " " << t.a << "/" << t.b;
}

struct Probed {
    bool found = false;
    bstream_mpeg_type type = bstream_mpeg_type_unknown;
    unsigned duration = 0;
    std::vector<Track> tracks;
    std::string text;
};

// A file that can't be opened gives found false and an empty text. One that opens but isn't
// recognised also gives found false, but its text is filled, which lets a test tell the two apart.
Probed probe(const std::string& path, bstream_mpeg_type forced = bstream_mpeg_type_unknown) {
    Probed r;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return r;
    bmedia_probe_t probe = bmedia_probe_create();
    bfile_io_read_t fd = bfile_stdio_read_attach(f);
    bmedia_probe_config cfg;
    bmedia_probe_default_cfg(&cfg);
    cfg.file_name = path.c_str();
    cfg.type = forced;
    const bmedia_probe_stream* s = bmedia_probe_parse(probe, fd, &cfg);
    // The stdio wrapper goes before the FILE it was attached to. The parsed stream is still read
    // after both are gone.
    bfile_stdio_read_detach(fd);
    fclose(f);
    char text[512];
    // Called before the null check on purpose: s may be null here, and the text for that case is
    // tested too.
    bmedia_stream_to_string(s, text, sizeof text);
    r.text = text;
    if (s) {
        r.found = true;
        r.type = s->type;
        r.duration = s->duration;
        for (const bmedia_probe_track* t = BLST_SQ_FIRST(&s->tracks); t; t = BLST_SQ_NEXT(t, link)) {
            // The track type decides which part of info is read; whatever isn't video is read as
            // audio.
            if (t->type == bmedia_track_type_video)
                r.tracks.push_back({t->type, t->number, (unsigned)t->info.video.codec, t->info.video.width,
                                    t->info.video.height});
            else
                r.tracks.push_back({t->type, t->number, (unsigned)t->info.audio.codec,
                                    t->info.audio.channel_count, t->info.audio.sample_rate});
        }
        EXPECT_EQ(s->ntracks, r.tracks.size());
        // The stream is given back through the probe that made it, so this must come before the
        // destroy. By now r holds its own copies.
        bmedia_probe_stream_free(probe, s);
    }
    bmedia_probe_destroy(probe);
    return r;
}

constexpr bmedia_track_type V = bmedia_track_type_video, A = bmedia_track_type_audio;

struct Clip {
    const char* name;
    bstream_mpeg_type type;
    unsigned duration_ms;
    std::vector<Track> tracks;
};

// Track numbers follow the container: stream ids such as 0xE0 in program streams, PIDs in the
// transport stream, and 1, 2, 3 in the rest. Tracks stand in the order the probe lists them, which
// need not be ascending, as four_tracks.ts shows.
const Clip kClips[] = {
    {"mpeg2_ps.mpg", bstream_mpeg_type_vob, 3000, {{V, 0xE0, bvideo_codec_mpeg2, 720, 480}, {A, 0xC0, baudio_format_mpeg, 2, 48000}}},
    {"vcd.mpg", bstream_mpeg_type_mpeg1, 3000, {{V, 0xE0, bvideo_codec_mpeg1, 352, 240}, {A, 0xC0, baudio_format_mpeg, 2, 44100}}},
    {"mpeg1_2tracks.mpg", bstream_mpeg_type_mpeg1, 2000,
     {{V, 0xE0, bvideo_codec_mpeg1, 352, 240}, {A, 0xC0, baudio_format_mpeg, 2, 44100}, {A, 0xC1, baudio_format_mpeg, 2, 44100}}},
    {"dvd.vob", bstream_mpeg_type_vob, 2000, {{V, 0xE0, bvideo_codec_mpeg2, 720, 480}, {A, 0x80BD, baudio_format_ac3, 2, 48000}}},
    {"mpeg4.avi", bstream_mpeg_type_avi, 2000, {{V, 1, bvideo_codec_mpeg4_part2, 640, 480}, {A, 2, baudio_format_mp3, 2, 44100}}},
    {"h264_aac.mp4", bstream_mpeg_type_mp4, 2000, {{V, 1, bvideo_codec_h264, 1280, 720}, {A, 2, baudio_format_aac, 2, 48000}}},
    {"mp2_dts.mkv", bstream_mpeg_type_mkv, 2000,
     {{V, 1, bvideo_codec_mpeg4_part2, 720, 576}, {A, 2, baudio_format_mpeg, 2, 48000}, {A, 3, baudio_format_dts, 2, 48000}}},
    {"four_tracks.ts", bstream_mpeg_type_ts, 2000,
     {{V, 0x100, bvideo_codec_mpeg2, 352, 240}, {A, 0x104, baudio_format_mpeg, 2, 48000}, {A, 0x102, baudio_format_mpeg, 2, 48000},
      {A, 0x103, baudio_format_mpeg, 2, 48000}, {A, 0x101, baudio_format_mpeg, 2, 48000}}},
    {"wmv.wmv", bstream_mpeg_type_asf, 2000, {{V, 1, bvideo_codec_unknown, 320, 240}, {A, 2, baudio_format_wma_std, 2, 44100}}},
    {"song.mp3", bstream_mpeg_type_es, 3000, {{A, 1, baudio_format_mp3, 2, 44100}}},
    {"bg.m2v", bstream_mpeg_type_es, 2000, {{V, 1, bvideo_codec_mpeg2, 720, 480}}},
    {"song.wav", bstream_mpeg_type_wav, 3000, {{A, 1, baudio_format_pcm, 2, 44100}}},
    {"tone.flac", bstream_mpeg_type_flac, 1000, {{A, 1, baudio_format_other, 1, 44100}}},
};
}  // namespace

TEST(BmediaProbe, ReportsContainerLengthAndTracksOfEachClip) {
    for (const Clip& c : kClips) {
        SCOPED_TRACE(c.name);
        Probed p = probe(media_path(c.name));
        ASSERT_TRUE(p.found);
        EXPECT_EQ(p.type, c.type);
        // Allows 120 ms either way: a 3000 ms clip passes from 2880 to 3120.
        EXPECT_NEAR((double)p.duration, (double)c.duration_ms, 120.0);
        EXPECT_EQ(p.tracks, c.tracks);
    }
}

TEST(BmediaProbe, TellsSampleSizeOfPcmAndTextOfTheStream) {
    FILE* f = fopen(media_path("song.wav").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    bmedia_probe_t probe = bmedia_probe_create();
    bfile_io_read_t fd = bfile_stdio_read_attach(f);
    bmedia_probe_config cfg;
    bmedia_probe_default_cfg(&cfg);
    const bmedia_probe_stream* s = bmedia_probe_parse(probe, fd, &cfg);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(BLST_SQ_FIRST(&s->tracks)->info.audio.sample_size, 16u);
    char text[512];
    bmedia_stream_to_string(s, text, sizeof text);
    EXPECT_NE(std::string(text).find("wav"), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("audio:0x1"), std::string::npos) << text;
    bmedia_probe_stream_free(probe, s);
    bfile_stdio_read_detach(fd);
    bmedia_probe_destroy(probe);
    fclose(f);
}

TEST(BmediaProbe, VideoCdFileIsOnlyItsWrapperUntilReadAsProgramStream) {
    TestRoot root;
    // Created empty through the root first; write_cdxa then fills the same file by its host path.
    root.write("/mnt/cdrom/mpegav/avseq01.dat", "");
    std::string dat = root.host("/mnt/cdrom/mpegav/avseq01.dat");
    write_cdxa(media_path("vcd.mpg"), dat);

    Probed wrapper = probe(dat);
    ASSERT_TRUE(wrapper.found);
    EXPECT_EQ(wrapper.type, bstream_mpeg_type_cdxa);
    EXPECT_TRUE(wrapper.tracks.empty());

    // Forcing the type makes the probe read the same file as a program stream, and the tracks of
    // vcd.mpg appear.
    Probed forced = probe(dat, bstream_mpeg_type_mpeg1);
    ASSERT_TRUE(forced.found);
    EXPECT_EQ(forced.type, bstream_mpeg_type_mpeg1);
    std::vector<Track> want{{V, 0xE0, bvideo_codec_mpeg1, 352, 240}, {A, 0xC0, baudio_format_mpeg, 2, 44100}};
    EXPECT_EQ(forced.tracks, want);
    EXPECT_NEAR((double)forced.duration, 3000.0, 150.0);
}

TEST(BmediaProbe, RecognisesNothingInOtherFiles) {
    TestRoot root;
    std::string junk;
    // A repeatable pattern: 7919 is 239 modulo 256, so the bytes run 00, EF, DE and so on, each 17
    // below the last. Neighbours are never equal, so the MPEG start code prefix 00 00 01 can't
    // occur.
    for (int i = 0; i < 5000; i++) junk += (char)((i * 7919) & 0xFF);
    root.write("/mnt/net1/junk.mpg", junk);
    Probed p = probe(root.host("/mnt/net1/junk.mpg"));
    EXPECT_FALSE(p.found);
    EXPECT_FALSE(p.text.empty());  // the empty result has a text too
}
