/*
 * Turns what the demuxer learns about an open file into a plain C result: a stream record with a
 * linked list of tracks. bmedia_probe_parse opens the demuxer, copies its information into one
 * result block and lets the demuxer go, so the result does not depend on it. The caller attaches a
 * file first, and afterwards hands the stream back to bmedia_probe_stream_free, which releases the
 * tracks too.
 */
#include "platform/media/bmedia_probe.h"

#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "platform/media/media_demux.h"

// Holds no state; parsing only checks that the handle is not null, so results do not depend on the
// probe that made them.
struct bmedia_probe {
    int unused;
};
struct bfile_io_read {
    // Borrowed: detaching frees this wrapper and leaves the file open.
    FILE* file;
};

namespace {
// A stream and its tracks, freed together; standard layout, so the stream handed out is
// the block itself.
struct ProbeResult {
    bmedia_probe_stream stream;
    bmedia_probe_track* tracks;
};
// The free function casts the stream pointer back to its block, which is valid only while stream
// is the first member of a standard layout type.
static_assert(std::is_standard_layout_v<ProbeResult>);

const char* type_name(bstream_mpeg_type type) {
    // Indexed by the enum's value, so the order must follow bstream_mpeg_type from 0 to 20; a new
    // type needs its name at the same position.
    static const char* const names[] = {"unknown", "es",   "bes",  "pes",  "ts",   "dss_es",
                                        "dss_pes", "vob",  "asf",  "avi",  "mpeg1", "mp4",
                                        "flv",     "mkv",  "wav",  "rmff", "mp4_fragment",
                                        "ogg",     "flac", "ape",  "cdxa"};
    // The cast turns a negative value into a huge one, so a single comparison covers both ends of
    // the range.
    return (unsigned)type < sizeof names / sizeof names[0] ? names[type] : "unknown";
}

ProbeResult* build(const MediaInfo& info) {
    ProbeResult* r = new (std::nothrow) ProbeResult;
    if (r == nullptr) return nullptr;
    r->stream = bmedia_probe_stream{};
    size_t n = info.tracks.size();
    // The trailing parentheses zero the tracks, so fields not set below read as 0. Without tracks
    // the pointer stays null, which delete[] accepts.
    r->tracks = n ? new (std::nothrow) bmedia_probe_track[n]() : nullptr;
    if (n && r->tracks == nullptr) {
        delete r;
        return nullptr;
    }
    r->stream.type = info.type;
    r->stream.duration = info.duration_ms;
    r->stream.max_bitrate = info.max_bitrate;
    for (size_t i = 0; i < n; i++) {
        const MediaTrack& t = info.tracks[i];
        bmedia_probe_track& track = r->tracks[i];
        track.number = t.number;
        if (t.video) {
            track.type = bmedia_track_type_video;
            track.info.video.codec = t.video_codec;
            track.info.video.width = t.width;
            track.info.video.height = t.height;
        } else {
            track.type = bmedia_track_type_audio;
            track.info.audio.codec = t.audio_codec;
            track.info.audio.channel_count = t.channels;
            track.info.audio.sample_size = t.sample_size;
            track.info.audio.bitrate = t.bitrate_kbps;
            track.info.audio.sample_rate = t.sample_rate;
        }
        // The tracks are one array but are walked as a list: each links to its neighbour and the
        // last to null, so the array must not be moved or resized.
        track.link.sqe_next = i + 1 < n ? &r->tracks[i + 1] : nullptr;
    }
    r->stream.ntracks = (unsigned)n;
    r->stream.tracks.sqh_first = n ? &r->tracks[0] : nullptr;
    return r;
}
}  // namespace

bmedia_probe_t bmedia_probe_create(void) { return new (std::nothrow) bmedia_probe{0}; }

void bmedia_probe_destroy(bmedia_probe_t probe) { delete probe; }

void bmedia_probe_default_cfg(bmedia_probe_config* config) {
    *config = bmedia_probe_config{};
    config->type = bstream_mpeg_type_unknown;
}

const bmedia_probe_stream* bmedia_probe_parse(bmedia_probe_t probe, bfile_io_read_t fd,
                                              const bmedia_probe_config* config) {
    if (probe == nullptr || fd == nullptr || fd->file == nullptr || config == nullptr) return nullptr;
    std::unique_ptr<MediaDemux> demux = MediaDemux::open_stdio(fd->file, config->type);
    if (demux) {
        ProbeResult* r = build(demux->info());
        return r ? &r->stream : nullptr;
    }
    // A video CD file unforced: only its RIFF-CDXA wrapper is recognised, with no track.
    unsigned char head[12];
    // The failed attempt to open may have moved the file position, so the header is read from the
    // start again.
    if (fseeko(fd->file, 0, SEEK_SET) != 0) return nullptr;
    size_t n = fread(head, 1, sizeof head, fd->file);
    // A file shorter than the header is still tested, with n telling how many bytes are valid.
    // When the caller forced a type, this fallback is skipped and the result is null.
    if (config->type == bstream_mpeg_type_unknown && media_is_cdxa(head, n)) {
        MediaInfo info;
        info.type = bstream_mpeg_type_cdxa;
        ProbeResult* r = build(info);
        return r ? &r->stream : nullptr;
    }
    return nullptr;
}

void bmedia_probe_stream_free(bmedia_probe_t, const bmedia_probe_stream* stream) {
    // The stream is the first member of its result block.
    if (stream == nullptr) return;
    const ProbeResult* r = reinterpret_cast<const ProbeResult*>(stream);
    delete[] r->tracks;
    delete r;
}

int bmedia_stream_to_string(const bmedia_probe_stream* stream, char* buf, size_t size) {
    if (buf == nullptr || size == 0) return 0;
    if (stream == nullptr) return snprintf(buf, size, "no stream");
    // The bit rate is divided as an integer, so 1999999 bit/s prints as 1999Kbps.
    std::string s = std::string(type_name(stream->type)) + " " + std::to_string(stream->duration) +
                    "ms " + std::to_string(stream->max_bitrate / 1000) + "Kbps";
    char one[96];
    for (const bmedia_probe_track* t = BLST_SQ_FIRST(&stream->tracks); t; t = BLST_SQ_NEXT(t, link)) {
        if (t->type == bmedia_track_type_video)
            snprintf(one, sizeof one, " video:0x%x codec:0x%x %ux%u", t->number, (unsigned)t->info.video.codec,
                     t->info.video.width, t->info.video.height);
        else
            snprintf(one, sizeof one, " audio:0x%x codec:0x%x %uch %ubit %uHz", t->number,
                     (unsigned)t->info.audio.codec, t->info.audio.channel_count, t->info.audio.sample_size,
                     t->info.audio.sample_rate);
        s += one;
    }
    snprintf(buf, size, "%s", s.c_str());
    // The text is cut to fit, and the result is the length that stands in buf: a line of 50
    // characters in a buffer of 20 returns 19, leaving room for the terminating zero.
    return (int)std::min(s.size(), size - 1);
}

bfile_io_read_t bfile_stdio_read_attach(FILE* file) {
    return file ? new (std::nothrow) bfile_io_read{file} : nullptr;
}

void bfile_stdio_read_detach(bfile_io_read_t fd) { delete fd; }
