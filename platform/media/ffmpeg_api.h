// The host's FFmpeg as the media files of platform/ call it: a table of the functions they use,
// read from the four libraries when media is first opened. The libraries pull in about a hundred
// more (codecs, network and disc libraries), which cost every process that linked them a good
// part of a second to start; most processes (most tests) never open media.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// Each function with the library it is read from.
#define FFMPEG_FUNCTIONS(X)                                                                                  \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_malloc)                                                                                     \
    X(avutil, av_free)                                                                                       \
    X(avutil, av_freep)                                                                                      \
    X(avutil, av_rescale)                                                                                    \
    X(avutil, av_rescale_q)                                                                                  \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_move_ref)                                                                             \
    X(swscale, sws_getContext)                                                                               \
    X(swscale, sws_freeContext)                                                                              \
    X(swscale, sws_scale)                                                                                    \
    X(avcodec, av_get_bits_per_sample)                                                                       \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_unref)                                                                              \
    X(avcodec, av_parser_init)                                                                               \
    X(avcodec, av_parser_parse2)                                                                             \
    X(avcodec, av_parser_close)                                                                              \
    X(avcodec, avcodec_find_decoder)                                                                         \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_parameters_to_context)                                                                \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_flush_buffers)                                                                        \
    X(avcodec, avcodec_send_packet)                                                                          \
    X(avcodec, avcodec_receive_frame)                                                                        \
    X(avformat, av_find_input_format)                                                                        \
    X(avformat, avio_alloc_context)                                                                          \
    X(avformat, avio_context_free)                                                                           \
    X(avformat, avformat_alloc_context)                                                                      \
    X(avformat, avformat_open_input)                                                                         \
    X(avformat, avformat_find_stream_info)                                                                   \
    X(avformat, avformat_close_input)                                                                        \
    X(avformat, avformat_seek_file)                                                                          \
    X(avformat, av_read_frame)                                                                               \
    X(avformat, av_seek_frame)

struct FfmpegApi {
#define FFMPEG_MEMBER(lib, name) decltype(&::name) name;
    FFMPEG_FUNCTIONS(FFMPEG_MEMBER)
#undef FFMPEG_MEMBER
};

// The table, the libraries loaded on the first call from any thread (and the library's own log
// quieted). Null when they cannot be loaded: that is said once on standard error, and every
// later call returns null at once. The libraries stay loaded until the process ends.
const FfmpegApi* media_ffmpeg();
