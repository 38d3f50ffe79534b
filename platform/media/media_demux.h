// Media files read through the host's FFmpeg: container, length, tracks and their stream
// numbers as the platform counts them. Shared by the probe, the playbacks and the decoders.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/bmedia_probe.h"

struct AVFormatContext;
struct AVIOContext;
struct FfmpegApi;

struct MediaTrack {
    int index;        // FFmpeg stream index
    unsigned number;  // the platform's stream number
    bool video;
    bvideo_codec video_codec;
    baudio_format audio_codec;
    int codec_id;     // FFmpeg codec id
    unsigned width, height;
    unsigned sample_rate, channels, sample_size, bitrate_kbps;
    double frame_rate;  // frames per second, 0 when unknown
    bool progressive;
};

struct MediaInfo {
    bstream_mpeg_type type = bstream_mpeg_type_unknown;
    uint32_t duration_ms = 0;
    uint32_t start_pts45 = 0;  // presentation time of the start, 45 kHz
    unsigned max_bitrate = 0;
    std::vector<MediaTrack> tracks;  // video and audio only, in the file's order

    const MediaTrack* track(unsigned number) const;
};

// An open file and what it holds. Not shared between threads.
class MediaDemux {
public:
    // Opens a host file; forced names the container to read it as (unknown: find out).
    // Null when the host's FFmpeg cannot read it (or cannot be loaded), or it is a RIFF-CDXA
    // wrapper that is not read as a program stream. A file that does not tell its length is read
    // through to measure it, unless measure is false (its length is then 0).
    static std::unique_ptr<MediaDemux> open_path(const std::string& path, bstream_mpeg_type forced,
                                                 bool measure = true);
    // The same over a stdio file, read from its start; the file stays the caller's.
    static std::unique_ptr<MediaDemux> open_stdio(FILE* file, bstream_mpeg_type forced, bool measure = true);
    ~MediaDemux();

    AVFormatContext* format() const { return fmt_; }
    const MediaInfo& info() const { return info_; }

private:
    explicit MediaDemux(const FfmpegApi& ff) : ff_(ff) {}
    bool open(bstream_mpeg_type forced, const unsigned char* head, size_t head_len, bool measure);
    void describe(bstream_mpeg_type forced, const unsigned char* head, size_t head_len, bool measure);
    uint32_t scan_duration_ms();

    const FfmpegApi& ff_;
    AVFormatContext* fmt_ = nullptr;
    AVIOContext* io_ = nullptr;  // ours, over the stdio file
    FILE* file_ = nullptr;
    bool own_file_ = false;
    MediaInfo info_;
};

// True when the first bytes are a RIFF-CDXA header (video CD files).
bool media_is_cdxa(const unsigned char* head, size_t len);
