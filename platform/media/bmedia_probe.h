// The platform's media probe: what container a file is, its length and bit rate, and its
// video and audio tracks with their stream numbers and codecs, read from a stdio file.
#pragma once
#include <cstddef>
#include <cstdio>

typedef enum bstream_mpeg_type {
    bstream_mpeg_type_unknown = 0,
    bstream_mpeg_type_es = 1,
    bstream_mpeg_type_bes = 2,
    bstream_mpeg_type_pes = 3,
    bstream_mpeg_type_ts = 4,
    bstream_mpeg_type_dss_es = 5,
    bstream_mpeg_type_dss_pes = 6,
    bstream_mpeg_type_vob = 7,
    bstream_mpeg_type_asf = 8,
    bstream_mpeg_type_avi = 9,
    bstream_mpeg_type_mpeg1 = 10,
    bstream_mpeg_type_mp4 = 11,
    bstream_mpeg_type_flv = 12,
    bstream_mpeg_type_mkv = 13,
    bstream_mpeg_type_wav = 14,
    bstream_mpeg_type_rmff = 15,
    bstream_mpeg_type_mp4_fragment = 16,
    bstream_mpeg_type_ogg = 17,
    bstream_mpeg_type_flac = 18,
    bstream_mpeg_type_ape = 19,
    bstream_mpeg_type_cdxa = 20,  // the RIFF wrapper of video CD files
} bstream_mpeg_type;

typedef enum bvideo_codec {
    bvideo_codec_none = 0,
    bvideo_codec_mpeg1 = 1,
    bvideo_codec_mpeg2 = 2,
    bvideo_codec_mpeg4_part2 = 0x10,
    bvideo_codec_h263 = 0x1A,
    bvideo_codec_h264 = 0x1B,
    bvideo_codec_h265 = 0x24,
    bvideo_codec_avs = 0x42,
    bvideo_codec_vc1 = 0xEA,
    bvideo_codec_vc1_sm = 0xEB,
    bvideo_codec_vp6 = 0xF1,
    bvideo_codec_vp8 = 0xF2,
    bvideo_codec_divx_311 = 0x311,
    bvideo_codec_unknown = 0xFF,  // a codec this platform does not decode
} bvideo_codec;

typedef enum baudio_format {
    baudio_format_unknown = 0,
    baudio_format_mp3 = 1,
    baudio_format_mpeg = 3,
    baudio_format_ac3_plus = 6,
    baudio_format_aac = 0xF,
    baudio_format_aac_plus = 0x11,
    baudio_format_aac_plus_adts = 0x12,
    baudio_format_avs = 0x43,
    baudio_format_pcm = 0x44,
    baudio_format_ac3 = 0x81,
    baudio_format_dts = 0x82,
    baudio_format_lpcm_hddvd = 0x83,
    baudio_format_lpcm_bluray = 0x84,
    baudio_format_dts_hd = 0x85,
    baudio_format_wma_std = 0x86,
    baudio_format_wma_pro = 0x87,
    baudio_format_lpcm_dvd = 0x88,
    baudio_format_dra = 0xDA,
    baudio_format_other = 0xFF,  // a codec this platform does not decode
} baudio_format;

typedef enum bmedia_track_type {
    bmedia_track_type_video = 0,
    bmedia_track_type_audio = 1,
    bmedia_track_type_pcr = 2,
    bmedia_track_type_other = 3,
} bmedia_track_type;

typedef struct bmedia_probe_track {
    struct {
        struct bmedia_probe_track* sqe_next;
    } link;
    bmedia_track_type type;
    unsigned number;  // stream number: PID, stream id, or track number of the container
    union {
        struct {
            bvideo_codec codec;
            unsigned width, height;
        } video;
        struct {
            baudio_format codec;
            unsigned channel_count;
            unsigned sample_size;  // bits
            unsigned bitrate;      // kbit/s
            unsigned sample_rate;  // Hz
        } audio;
    } info;
} bmedia_probe_track;

typedef struct bmedia_probe_stream {
    bstream_mpeg_type type;
    unsigned max_bitrate;  // bit/s
    unsigned duration;     // ms
    unsigned ntracks;
    struct {
        bmedia_probe_track* sqh_first;
    } tracks;
} bmedia_probe_stream;

// Walks the track list.
#define BLST_SQ_FIRST(head) ((head)->sqh_first)
#define BLST_SQ_NEXT(elm, field) ((elm)->field.sqe_next)

typedef struct bmedia_probe_config {
    const char* file_name;     // for the log and the file-name hints
    bstream_mpeg_type type;    // unknown: find out; otherwise parse as this type
    size_t parse_limit;        // bytes read at most while probing (0: no limit)
} bmedia_probe_config;

typedef struct bmedia_probe* bmedia_probe_t;
typedef struct bfile_io_read* bfile_io_read_t;

bmedia_probe_t bmedia_probe_create(void);
void bmedia_probe_destroy(bmedia_probe_t probe);
void bmedia_probe_default_cfg(bmedia_probe_config* config);
// The stream found, or null when nothing is recognised. Free it with bmedia_probe_stream_free.
const bmedia_probe_stream* bmedia_probe_parse(bmedia_probe_t probe, bfile_io_read_t fd,
                                              const bmedia_probe_config* config);
void bmedia_probe_stream_free(bmedia_probe_t probe, const bmedia_probe_stream* stream);
// One line describing the stream (or the empty result) into buf; returns its length.
int bmedia_stream_to_string(const bmedia_probe_stream* stream, char* buf, size_t size);

// A read source over an open stdio file; the file stays the caller's.
bfile_io_read_t bfile_stdio_read_attach(FILE* file);
void bfile_stdio_read_detach(bfile_io_read_t fd);
