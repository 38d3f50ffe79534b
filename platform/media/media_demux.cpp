/*
 * Opens a media file through FFmpeg and describes it in the platform's terms. The head of the file
 * is read first, to spot a CDXA wrapper and to tell program streams apart; FFmpeg then reads the
 * same stdio file through io_read and io_seek. Once the streams are probed, describe() fills
 * info_, reading the packets through only when the container gives no length and the caller wants
 * one. A failure at any step returns null, and the destructor releases whatever had been set up by
 * then.
 */
#include "platform/media/media_demux.h"

#include <cstring>
#include <sys/stat.h>

#include "platform/media/ffmpeg_api.h"

namespace {
constexpr size_t HEAD_BYTES = 64 * 1024;
constexpr int IO_BUFFER = 64 * 1024;
// A length-less file (an elementary stream) is measured by reading at most this much.
constexpr int64_t SCAN_LIMIT_BYTES = 256ll * 1024 * 1024;

int io_read(void* opaque, uint8_t* buf, int size) {
    size_t n = fread(buf, 1, (size_t)size, static_cast<FILE*>(opaque));
    // FFmpeg expects AVERROR_EOF at the end, not a count of 0.
    return n > 0 ? (int)n : AVERROR_EOF;
}

int64_t io_seek(void* opaque, int64_t offset, int whence) {
    FILE* f = static_cast<FILE*>(opaque);
    // A size query: FFmpeg wants the file's length and the read position must not move.
    if (whence & AVSEEK_SIZE) {
        struct stat st;
        return fstat(fileno(f), &st) == 0 ? (int64_t)st.st_size : -1;
    }
    // AVSEEK_FORCE is FFmpeg's own flag and fseeko would not know it, so only the plain whence
    // value is passed on.
    if (fseeko(f, (off_t)offset, whence & ~AVSEEK_FORCE) != 0) return -1;
    return (int64_t)ftello(f);
}

// The pack header tells an MPEG-1 system stream ('0010' after the start code) from an MPEG-2
// program stream ('01'); a stream of bare PES packets has no pack header.
bstream_mpeg_type program_stream_type(const unsigned char* head, size_t len) {
    // The bound leaves room for the byte after the start code. There 0x44 & 0xC0 is 0x40, an
    // MPEG-2 pack, and 0x21 & 0xF0 is 0x20, an MPEG-1 one; with any other value the search goes on
    // to the next pack header.
    for (size_t i = 0; i + 4 < len; i++) {
        if (head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 1 && head[i + 3] == 0xBA) {
            if ((head[i + 4] & 0xC0) == 0x40) return bstream_mpeg_type_vob;
            if ((head[i + 4] & 0xF0) == 0x20) return bstream_mpeg_type_mpeg1;
        }
    }
    return bstream_mpeg_type_pes;
}

bstream_mpeg_type container_type(const char* name, const unsigned char* head, size_t len) {
    static const struct {
        const char* name;
        bstream_mpeg_type type;
    } names[] = {
        {"mpegts", bstream_mpeg_type_ts},        {"avi", bstream_mpeg_type_avi},
        {"asf", bstream_mpeg_type_asf},          {"mov,mp4,m4a,3gp,3g2,mj2", bstream_mpeg_type_mp4},
        {"flv", bstream_mpeg_type_flv},          {"matroska,webm", bstream_mpeg_type_mkv},
        {"wav", bstream_mpeg_type_wav},          {"rm", bstream_mpeg_type_rmff},
        {"ogg", bstream_mpeg_type_ogg},          {"flac", bstream_mpeg_type_flac},
        {"ape", bstream_mpeg_type_ape},          {"mp3", bstream_mpeg_type_es},
        {"mpegvideo", bstream_mpeg_type_es},     {"m4v", bstream_mpeg_type_es},
        {"h264", bstream_mpeg_type_es},          {"hevc", bstream_mpeg_type_es},
        {"cavsvideo", bstream_mpeg_type_es},     {"vc1", bstream_mpeg_type_es},
        {"aac", bstream_mpeg_type_es},           {"ac3", bstream_mpeg_type_es},
        {"eac3", bstream_mpeg_type_es},          {"dts", bstream_mpeg_type_es},
    };
    // FFmpeg has one demuxer name for all program streams, so the head bytes decide which kind
    // this is.
    if (strcmp(name, "mpeg") == 0) return program_stream_type(head, len);
    // Names are compared whole, comma lists included, so each entry must match the demuxer's full
    // name. A name not in the table gives unknown, which makes open() fail.
    for (const auto& n : names)
        if (strcmp(name, n.name) == 0) return n.type;
    return bstream_mpeg_type_unknown;
}

const char* forced_format(bstream_mpeg_type type) {
    switch (type) {
    case bstream_mpeg_type_pes:
    case bstream_mpeg_type_vob:
    case bstream_mpeg_type_mpeg1: return "mpeg";
    case bstream_mpeg_type_ts: return "mpegts";
    case bstream_mpeg_type_asf: return "asf";
    case bstream_mpeg_type_avi: return "avi";
    case bstream_mpeg_type_mp4: return "mov,mp4,m4a,3gp,3g2,mj2";
    case bstream_mpeg_type_flv: return "flv";
    case bstream_mpeg_type_mkv: return "matroska";
    case bstream_mpeg_type_wav: return "wav";
    // Without a name FFmpeg detects the container itself, yet describe() still reports the forced
    // type.
    default: return nullptr;
    }
}

// Stream numbers: transport streams count by PID, program streams by stream id (private
// stream 1 sub-streams as sub-stream id << 8 | 0xBD), MP4 by track id, the rest by track
// position from 1.
unsigned stream_number(bstream_mpeg_type type, const AVStream* st) {
    switch (type) {
    case bstream_mpeg_type_ts:
    case bstream_mpeg_type_mp4: return (unsigned)st->id;
    case bstream_mpeg_type_pes:
    case bstream_mpeg_type_vob:
    case bstream_mpeg_type_mpeg1: {
        unsigned id = (unsigned)st->id;  // FFmpeg: the start code 0x1xx, or the sub-stream id
        // Video start code 0x1E0 becomes 0xE0; sub-stream 0x80 becomes 0x80BD.
        return id >= 0x100 ? (id & 0xFF) : (id << 8) | 0xBDu;
    }
    default: return (unsigned)st->index + 1;
    }
}

bvideo_codec video_codec(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_NONE: return bvideo_codec_none;
    case AV_CODEC_ID_MPEG1VIDEO: return bvideo_codec_mpeg1;
    case AV_CODEC_ID_MPEG2VIDEO: return bvideo_codec_mpeg2;
    case AV_CODEC_ID_MPEG4: return bvideo_codec_mpeg4_part2;
    case AV_CODEC_ID_H263: return bvideo_codec_h263;
    case AV_CODEC_ID_H264: return bvideo_codec_h264;
    case AV_CODEC_ID_HEVC: return bvideo_codec_h265;
    case AV_CODEC_ID_CAVS: return bvideo_codec_avs;
    case AV_CODEC_ID_VC1: return bvideo_codec_vc1;
    case AV_CODEC_ID_WMV3: return bvideo_codec_vc1_sm;
    case AV_CODEC_ID_VP6:
    case AV_CODEC_ID_VP6F:
    case AV_CODEC_ID_VP6A: return bvideo_codec_vp6;
    case AV_CODEC_ID_VP8: return bvideo_codec_vp8;
    case AV_CODEC_ID_MSMPEG4V3: return bvideo_codec_divx_311;
    default: return bvideo_codec_unknown;
    }
}

baudio_format audio_codec(const AVCodecParameters* par) {
    switch (par->codec_id) {
    case AV_CODEC_ID_NONE: return baudio_format_unknown;
    case AV_CODEC_ID_MP3: return baudio_format_mp3;
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2: return baudio_format_mpeg;
    case AV_CODEC_ID_EAC3: return baudio_format_ac3_plus;
    case AV_CODEC_ID_AAC: return baudio_format_aac;
    case AV_CODEC_ID_AAC_LATM: return baudio_format_aac_plus;
    case AV_CODEC_ID_AC3: return baudio_format_ac3;
    case AV_CODEC_ID_DTS:
        // Both kinds of DTS share one codec id; only the profile tells HD from core.
        return par->profile == FF_PROFILE_DTS_HD_HRA || par->profile == FF_PROFILE_DTS_HD_MA
                   ? baudio_format_dts_hd
                   : baudio_format_dts;
    case AV_CODEC_ID_PCM_DVD: return baudio_format_lpcm_dvd;
    case AV_CODEC_ID_PCM_BLURAY: return baudio_format_lpcm_bluray;
    case AV_CODEC_ID_WMAV1:
    case AV_CODEC_ID_WMAV2: return baudio_format_wma_std;
    case AV_CODEC_ID_WMAPRO: return baudio_format_wma_pro;
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE: return baudio_format_pcm;
    // A codec FFmpeg knows but the table does not is "other"; "unknown" is kept for no codec at
    // all.
    default: return baudio_format_other;
    }
}

uint32_t to_ms(const FfmpegApi& ff, int64_t t, AVRational tb) {
    // For example 180000 ticks of 1/90000 s give 2000 ms.
    return (uint32_t)ff.av_rescale_q(t, tb, AVRational{1, 1000});
}
}  // namespace

bool media_is_cdxa(const unsigned char* head, size_t len) {
    // Bytes 4 to 7 hold the RIFF chunk size, which varies, so they are not compared.
    return len >= 12 && memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "CDXA", 4) == 0;
}

// The pointer reaches into tracks and lasts only while that vector is unchanged. Should two tracks
// share a number, the first wins.
const MediaTrack* MediaInfo::track(unsigned number) const {
    for (const MediaTrack& t : tracks)
        if (t.number == number) return &t;
    return nullptr;
}

std::unique_ptr<MediaDemux> MediaDemux::open_path(const std::string& path, bstream_mpeg_type forced,
                                                  bool measure) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return nullptr;
    std::unique_ptr<MediaDemux> d = open_stdio(f, forced, measure);
    if (!d) {
        fclose(f);
        return nullptr;
    }
    // Ownership passes only after success: on failure the demuxer is already destroyed without
    // closing the file, and the fclose above does it once.
    d->own_file_ = true;
    return d;
}

std::unique_ptr<MediaDemux> MediaDemux::open_stdio(FILE* file, bstream_mpeg_type forced, bool measure) {
    const FfmpegApi* ff = media_ffmpeg();
    if (ff == nullptr) return nullptr;  // as a file FFmpeg cannot read
    std::vector<unsigned char> head(HEAD_BYTES);
    if (fseeko(file, 0, SEEK_SET) != 0) return nullptr;
    // A file shorter than the buffer is fine; n carries the real count to the checks on the head.
    size_t n = fread(head.data(), 1, head.size(), file);
    // FFmpeg's reads start at the file's current position, so it has to be back at the beginning.
    if (fseeko(file, 0, SEEK_SET) != 0) return nullptr;
    std::unique_ptr<MediaDemux> d(new MediaDemux(*ff));
    d->file_ = file;
    if (!d->open(forced, head.data(), n, measure)) return nullptr;
    return d;
}

bool MediaDemux::open(bstream_mpeg_type forced, const unsigned char* head, size_t head_len, bool measure) {
    // A video CD file is only a program stream once asked to read it as one.
    const char* fmt_name = forced_format(forced);
    if (media_is_cdxa(head, head_len) && fmt_name == nullptr) return false;
    // Must come from av_malloc, since FFmpeg may free this buffer and put another in its place.
    unsigned char* buf = static_cast<unsigned char*>(ff_.av_malloc(IO_BUFFER));
    if (buf == nullptr) return false;
    io_ = ff_.avio_alloc_context(buf, IO_BUFFER, 0, file_, io_read, nullptr, io_seek);
    if (io_ == nullptr) {
        // No context owns the buffer yet, so the destructor would not find it.
        ff_.av_free(buf);
        return false;
    }
    fmt_ = ff_.avformat_alloc_context();
    if (fmt_ == nullptr) return false;
    fmt_->pb = io_;
    // Marks pb as the caller's, so closing the input leaves io_ for the destructor to free.
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    const AVInputFormat* in = fmt_name ? ff_.av_find_input_format(fmt_name) : nullptr;
    if (ff_.avformat_open_input(&fmt_, nullptr, in, nullptr) < 0) {
        fmt_ = nullptr;  // freed by the failed open
        return false;
    }
    if (ff_.avformat_find_stream_info(fmt_, nullptr) < 0) return false;
    describe(forced, head, head_len, measure);
    return info_.type != bstream_mpeg_type_unknown;
}

void MediaDemux::describe(bstream_mpeg_type forced, const unsigned char* head, size_t head_len, bool measure) {
    // Set before the track loop, because the type decides how streams are numbered: a forced type
    // changes the numbers too.
    info_.type = forced != bstream_mpeg_type_unknown ? forced
                                                      : container_type(fmt_->iformat->name, head, head_len);
    info_.max_bitrate = fmt_->bit_rate > 0 ? (unsigned)fmt_->bit_rate : 0;
    // start_time counts microseconds: 2,000,000 becomes 90,000. A missing or negative start leaves
    // 0.
    if (fmt_->start_time != AV_NOPTS_VALUE && fmt_->start_time > 0)
        info_.start_pts45 = (uint32_t)ff_.av_rescale(fmt_->start_time, 45000, AV_TIME_BASE);
    for (unsigned i = 0; i < fmt_->nb_streams; i++) {
        const AVStream* st = fmt_->streams[i];
        const AVCodecParameters* par = st->codecpar;
        // Cover art appears as a video stream and would otherwise be listed as a video track.
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        MediaTrack t{};
        // Skipped streams leave gaps, so this index can differ from the position in tracks.
        t.index = (int)i;
        t.number = stream_number(info_.type, st);
        t.codec_id = par->codec_id;
        t.video = par->codec_type == AVMEDIA_TYPE_VIDEO;
        if (t.video) {
            t.video_codec = video_codec(par->codec_id);
            t.width = (unsigned)par->width;
            t.height = (unsigned)par->height;
            // The average rate is preferred, with r_frame_rate as the fallback; 30000/1001 gives
            // about 29.97, and a zero on either side of the fraction gives 0.
            AVRational r = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
            t.frame_rate = r.num && r.den ? av_q2d(r) : 0.0;
            t.progressive = par->field_order == AV_FIELD_PROGRESSIVE || par->field_order == AV_FIELD_UNKNOWN;
        } else {
            t.audio_codec = audio_codec(par);
            t.sample_rate = (unsigned)par->sample_rate;
            t.channels = (unsigned)par->ch_layout.nb_channels;
            int bits = ff_.av_get_bits_per_sample(par->codec_id);
            // Codecs without a fixed sample size, such as MP3, report 0 bits and are given 16.
            t.sample_size = bits > 0 ? (unsigned)bits : 16;
            t.bitrate_kbps = par->bit_rate > 0 ? (unsigned)(par->bit_rate / 1000) : 0;
        }
        info_.tracks.push_back(t);
    }
    // The container's own length wins, so measure matters only when it is missing or not positive.
    info_.duration_ms = fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0
                            ? to_ms(ff_, fmt_->duration, AV_TIME_BASE_Q)
                        : measure ? scan_duration_ms()
                                  : 0;
}

// Elementary streams carry no length: read them through once and take the span of their
// time stamps.
uint32_t MediaDemux::scan_duration_ms() {
    if (fmt_->nb_streams == 0) return 0;
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    AVPacket* pkt = ff_.av_packet_alloc();
    if (pkt == nullptr) return 0;
    const AVStream* st = fmt_->streams[0];
    while (ff_.av_read_frame(fmt_, pkt) >= 0) {
        if (pkt->stream_index == 0) {
            // Packets without a presentation time fall back on the decoding time; with neither
            // they are left out of the span.
            int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (ts != AV_NOPTS_VALUE) {
                lo = std::min(lo, ts);
                // Minimum and maximum are kept because packets may arrive out of presentation
                // order. The duration adds the last packet's own length: stamps 0, 3600 and 7200
                // of 3600 ticks each span 10800, which is 120 ms at 1/90000.
                hi = std::max(hi, ts + std::max<int64_t>(pkt->duration, 0));
            }
        }
        // Read before the unref, which resets the packet. Stopping at the limit gives the length
        // of the part read, not of the whole file.
        bool past = pkt->pos > SCAN_LIMIT_BYTES;
        ff_.av_packet_unref(pkt);
        if (past) break;
    }
    ff_.av_packet_free(&pkt);
    // Back to byte 0, so that whoever reads packets through format() next starts at the beginning.
    ff_.avformat_seek_file(fmt_, -1, INT64_MIN, 0, INT64_MAX, AVSEEK_FLAG_BYTE);
    // No stamped packet, or a span of zero, means the length stays unknown.
    if (lo == INT64_MAX || hi <= lo) return 0;
    return to_ms(ff_, hi - lo, st->time_base);
}

MediaDemux::~MediaDemux() {
    // The input goes first, as it still refers to io_; the stdio file goes last, as io_ reads from
    // it.
    if (fmt_) ff_.avformat_close_input(&fmt_);
    if (io_) {
        // Freed through the context, which may no longer hold the buffer allocated in open();
        // avio_context_free does not free it.
        ff_.av_freep(&io_->buffer);
        ff_.avio_context_free(&io_);
    }
    if (own_file_ && file_) fclose(file_);
}
