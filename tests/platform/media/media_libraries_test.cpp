// The host's FFmpeg is loaded when media is first opened, not at the process's start; a failed
// load makes media unreadable, says why once, and crashes nothing. Each case runs in a fresh
// process of its own (a death test that runs to its end): whether the libraries are loaded is
// a property of the process.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/media/bmedia_probe.h"
#include "platform/media/ffmpeg_loader.h"
#include "platform/media/nexus_media.h"
#include "support/media_chain.h"
#include "support/test_media.h"
#include "support/test_root.h"

namespace {
bool avformat_mapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/libavformat.so") != std::string::npos;
}

// The probe of a clip: its type and track count, or -1 when it could not be read.
int probed_tracks(const std::string& clip, bstream_mpeg_type* type = nullptr) {
    FILE* f = fopen(media_path(clip).c_str(), "rb");
    if (f == nullptr) return -1;
    bmedia_probe_t probe = bmedia_probe_create();
    bfile_io_read_t fd = bfile_stdio_read_attach(f);
    bmedia_probe_config cfg;
    bmedia_probe_default_cfg(&cfg);
    const bmedia_probe_stream* s = bmedia_probe_parse(probe, fd, &cfg);
    int tracks = s ? (int)s->ntracks : -1;
    if (s && type) *type = s->type;
    bmedia_probe_stream_free(probe, s);
    bfile_stdio_read_detach(fd);
    bmedia_probe_destroy(probe);
    fclose(f);
    return tracks;
}

bool eventually(const std::function<bool()>& cond) {
    for (uint64_t t0 = plat_real_ms(); plat_real_ms() - t0 < 5000;) {
        if (cond()) return true;
        BKNI_Sleep(5);
    }
    return cond();
}

// Ends the fresh process: status 0 when nothing was wrong, else 1 with what was.
[[noreturn]] void finish(const std::string& wrong) {
    fputs(wrong.c_str(), stderr);
    std::exit(wrong.empty() ? 0 : 1);
}

// Platform calls that open no media leave FFmpeg unloaded; the first probe loads it and reads.
std::string load_on_first_open() {
    std::string wrong;
    if (avformat_mapped()) wrong += "libavformat is loaded at the process's start\n";
    TestRoot root;
    root.write("/mnt/vod_tolm/a.txt", "a");
    NEXUS_VideoDecoderHandle video = NEXUS_VideoDecoder_Open(0, nullptr);
    NEXUS_VideoDecoder_Close(video);
    bmedia_probe_destroy(bmedia_probe_create());
    if (avformat_mapped()) wrong += "libavformat is loaded before any media is opened\n";
    bstream_mpeg_type type = bstream_mpeg_type_unknown;
    int tracks = probed_tracks("mpeg2_ps.mpg", &type);
    if (tracks != 2 || type != bstream_mpeg_type_vob)
        wrong += "the first probe read " + std::to_string(tracks) + " tracks of type " + std::to_string(type) +
                 ", not 2 of a program stream\n";
    if (!avformat_mapped()) wrong += "libavformat is not loaded after the first probe\n";
    return wrong;
}

// A library that cannot be opened, and one that lacks a function the table needs.
struct Missing {
    const char* stem;
    const char* file;
    const char* why;  // what dlerror() says of it
};
const Missing kMissing[] = {
    {"libavformat", "libavformat-missing.so.0", "libavformat-missing.so.0: cannot open shared object file"},
    {"libswscale", "libz.so.1", "undefined symbol: sws_getContext"},
};

// Media reads as a file that cannot be read, and why is said once on standard error.
std::string load_fails(const Missing& m) {
    std::string wrong;
    if (!media_ffmpeg_use_library(m.stem, m.file)) wrong += "the library was not replaced\n";
    CaptureFd err(2);
    int first = probed_tracks("mpeg2_ps.mpg");
    int second = probed_tracks("vcd.mpg");
    // A playback with its video decoder plays the clip as one it cannot read: for no time, to
    // its end, decoding nothing.
    TestRoot root;
    MediaChain chain;
    bool started = chain.open(root, "mpeg2_ps.mpg", NEXUS_TransportType_eVob, NEXUS_PlaybackLoopMode_ePause) &&
                   chain.start_video(0xE0, NEXUS_VideoCodec_eMpeg2) == NEXUS_SUCCESS &&
                   chain.start() == NEXUS_SUCCESS;
    bool ended = started && eventually([&] { return chain.ends.load() > 0; });
    unsigned decoded = chain.video_status().numDecoded;
    std::string said = err.finish();
    if (first != -1 || second != -1) wrong += "a probe read a clip\n";
    if (!ended) wrong += "the playback did not come to its end\n";
    if (decoded != 0) wrong += "the video decoder decoded pictures\n";
    const std::string line = "kvod: cannot load FFmpeg, media cannot be read: ";
    size_t at = said.find(line);
    if (at == std::string::npos || said.find(m.why, at) == std::string::npos)
        wrong += "not said why\n";
    else if (said.find("cannot load FFmpeg", at + line.size()) != std::string::npos)
        wrong += "said more than once\n";
    if (media_ffmpeg_use_library(m.stem, "libavformat.so")) wrong += "a library was replaced after the load\n";
    return wrong.empty() ? "" : wrong + "standard error:\n" + said;
}
}  // namespace

TEST(MediaLibraries, AreLoadedByTheFirstMediaOpenAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(finish(load_on_first_open()), testing::ExitedWithCode(0), "");
}

TEST(MediaLibraries, ThatCannotBeLoadedAreSaidOnceAndMediaIsUnreadable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Missing& m : kMissing) {
        SCOPED_TRACE(m.file);
        EXPECT_EXIT(finish(load_fails(m)), testing::ExitedWithCode(0), "");
    }
}
