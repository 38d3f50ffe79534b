// What a file holds, translated from the platform's media probe into the numbering of its
// decoders.
#include "playback/media_probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/removable_medium.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"

uint16_t v_pid, a_pid;
NEXUS_VideoCodec v_codec;
NEXUS_AudioCodec a_codec;
int audio_track_pid[8], audio_track_codec[8];
char audio_track_count;
uint16_t audio_sample_rate;
char audio_channel_count;
uint16_t audio_bps;
char g_hd_flag;

namespace {
// Bounds both the entries recorded in the eight-place track arrays and the local list in
// sort_tracks, so the two must stay in step.
constexpr int MAX_TRACKS = 3;

struct TransportName {
    bstream_mpeg_type probe;
    NEXUS_TransportType transport;
    const char* name;  // printed when translated
};
// Searched from the top by probe type. bstream_mpeg_type_cdxa has no row, so such a stream
// translates to 0; Media_Probe handles that type on its own.
constexpr TransportName kTransports[] = {
    {bstream_mpeg_type_unknown, NEXUS_TransportType_eUnknown, "NEXUS_TransportType_eUnknown"},
    {bstream_mpeg_type_es, NEXUS_TransportType_eEs, "NEXUS_TransportType_eEs"},
    {bstream_mpeg_type_bes, NEXUS_TransportType_eEs, "NEXUS_TransportType_eEs"},
    {bstream_mpeg_type_pes, NEXUS_TransportType_eMpeg2Pes, "NEXUS_TransportType_eMpeg2Pes"},
    {bstream_mpeg_type_ts, NEXUS_TransportType_eTs, "NEXUS_TransportType_eTs"},
    {bstream_mpeg_type_dss_es, NEXUS_TransportType_eDssEs, "NEXUS_TransportType_eDssEs"},
    {bstream_mpeg_type_dss_pes, NEXUS_TransportType_eDssPes, "NEXUS_TransportType_eDssPes"},
    {bstream_mpeg_type_vob, NEXUS_TransportType_eVob, "NEXUS_TransportType_eVob"},
    {bstream_mpeg_type_asf, NEXUS_TransportType_eAsf, "NEXUS_TransportType_eAsf"},
    {bstream_mpeg_type_avi, NEXUS_TransportType_eAvi, "NEXUS_TransportType_eAvi"},
    {bstream_mpeg_type_mpeg1, NEXUS_TransportType_eMpeg1Ps, "NEXUS_TransportType_eMpeg1Ps"},
    {bstream_mpeg_type_mp4, NEXUS_TransportType_eMp4, "bstream_mpeg_type_mp4"},
    {bstream_mpeg_type_flv, NEXUS_TransportType_eFlv, "NEXUS_TransportType_eFlv"},
    {bstream_mpeg_type_mkv, NEXUS_TransportType_eMkv, "NEXUS_TransportType_eMkv"},
    {bstream_mpeg_type_wav, NEXUS_TransportType_eWav, "NEXUS_TransportType_eWav"},
};

struct VideoCodecName {
    unsigned probe;
    NEXUS_VideoCodec codec;
    const char* name;
};
// VP6 has a row although it maps to the unknown codec: it counts as translated, so it sets the
// codec and is not logged as unknown.
constexpr VideoCodecName kVideoCodecs[] = {
    {bvideo_codec_none, NEXUS_VideoCodec_eUnknown, "NEXUS_VideoCodec_eUnknown"},
    {bvideo_codec_mpeg1, NEXUS_VideoCodec_eMpeg1, "NEXUS_VideoCodec_eMpeg1"},
    {bvideo_codec_mpeg2, NEXUS_VideoCodec_eMpeg2, "NEXUS_VideoCodec_eMpeg2"},
    {bvideo_codec_mpeg4_part2, NEXUS_VideoCodec_eMpeg4Part2, "NEXUS_VideoCodec_eMpeg4Part2"},
    {bvideo_codec_h263, NEXUS_VideoCodec_eH263, "NEXUS_VideoCodec_eH263"},
    {bvideo_codec_h264, NEXUS_VideoCodec_eH264, "NEXUS_VideoCodec_eH264"},
    {bvideo_codec_vc1, NEXUS_VideoCodec_eVc1, "NEXUS_VideoCodec_eVc1"},
    {bvideo_codec_vc1_sm, NEXUS_VideoCodec_eVc1SimpleMain, "NEXUS_VideoCodec_eVc1SimpleMain"},
    {bvideo_codec_divx_311, NEXUS_VideoCodec_eDivx311, "NEXUS_VideoCodec_eDivx311"},
    {bvideo_codec_avs, NEXUS_VideoCodec_eAvs, "NEXUS_VideoCodec_eAvs"},
    {bvideo_codec_vp6, NEXUS_VideoCodec_eUnknown, "NEXUS_VideoCodec_eUnknown"},
};

struct AudioCodecName {
    unsigned probe;
    NEXUS_AudioCodec codec;
    const char* name;
};
// DRA is listed like VP6 above, as a known format that ends in the unknown codec.
constexpr AudioCodecName kAudioCodecs[] = {
    {baudio_format_unknown, NEXUS_AudioCodec_eUnknown, "NEXUS_AudioCodec_eUnknown"},
    {baudio_format_mp3, NEXUS_AudioCodec_eMp3, "NEXUS_AudioCodec_eMp3"},
    {baudio_format_mpeg, NEXUS_AudioCodec_eMpeg, "NEXUS_AudioCodec_eMpeg"},
    {baudio_format_ac3_plus, NEXUS_AudioCodec_eAc3Plus, "NEXUS_AudioCodec_eAc3Plus"},
    {baudio_format_aac, NEXUS_AudioCodec_eAac, "NEXUS_AudioCodec_eAac"},
    {baudio_format_aac_plus, NEXUS_AudioCodec_eAacPlus, "NEXUS_AudioCodec_eAacPlus"},
    {baudio_format_aac_plus_adts, NEXUS_AudioCodec_eAacPlusAdts, "NEXUS_AudioCodec_eAacPlusAdts"},
    {baudio_format_avs, NEXUS_AudioCodec_eAvs, "NEXUS_AudioCodec_eAvs"},
    {baudio_format_pcm, NEXUS_AudioCodec_ePcmWav, "NEXUS_AudioCodec_ePcmWav"},
    {baudio_format_ac3, NEXUS_AudioCodec_eAc3, "NEXUS_AudioCodec_eAc3"},
    {baudio_format_dts, NEXUS_AudioCodec_eDts, "NEXUS_AudioCodec_eDts"},
    {baudio_format_lpcm_hddvd, NEXUS_AudioCodec_eLpcmHdDvd, "NEXUS_AudioCodec_eLpcmHdDvd"},
    {baudio_format_lpcm_bluray, NEXUS_AudioCodec_eLpcmBluRay, "NEXUS_AudioCodec_eLpcmBluRay"},
    {baudio_format_dts_hd, NEXUS_AudioCodec_eDtsHd, "NEXUS_AudioCodec_eDtsHd"},
    {baudio_format_wma_std, NEXUS_AudioCodec_eWmaStd, "NEXUS_AudioCodec_eWmaStd"},
    {baudio_format_wma_pro, NEXUS_AudioCodec_eWmaPro, "NEXUS_AudioCodec_eWmaPro"},
    {baudio_format_lpcm_dvd, NEXUS_AudioCodec_eLpcmDvd, "NEXUS_AudioCodec_eLpcmDvd"},
    {baudio_format_dra, NEXUS_AudioCodec_eUnknown, "NEXUS_AudioCodec_eUnknown"},
};

// The translated transport type (printed), or 0 without a translation.
int translate_transport(bstream_mpeg_type type) {
    for (const TransportName& t : kTransports) {
        if (t.probe == type) {
            PRINTF_EACH("%s\n", t.name);
            return t.transport;
        }
    }
    return 0;
}

// Translates a probe codec into *out; an unknown one is logged and leaves *out alone.
template <typename Table, typename Codec>
void translate_codec(const Table& table, unsigned probe, Codec* out) {
    for (const auto& c : table) {
        if (c.probe == probe) {
            PRINTF_EACH("%s\n", c.name);
            *out = c.codec;
            return;
        }
    }
    DPRINTF_EACH(3, "unknow %d", (int)probe);
}

// Clears the recorded tracks only; a_pid and a_codec keep their values, so callers set those
// themselves.
void empty_track_table() {
    memset(audio_track_pid, 0, sizeof audio_track_pid);
    memset(audio_track_codec, 0, sizeof audio_track_codec);
    audio_track_count = 0;
}

// The playing item's audio format and track table stay while a preview or an effect sound
// is probed.
bool records_tracks() { return Device_Effect_Flag == 0 && g_vga_preview_flag != 1; }

// Runs once for each audio track, in the order of the stream. The globals a_pid and a_codec are
// overwritten each time, so the last track wins, while the table collects the tracks side by side.
// The result argument is the translated transport type, needed for the video CD case at the end.
void take_audio_track(const bmedia_probe_track* t, int result) {
    PRINTF_EACH("audio track 0x%02x codec:0x%x, channel_count = %d, sample_size = %d, bitrate = %d, sample_rate = %d\n",
                t->number, (unsigned)t->info.audio.codec, t->info.audio.channel_count, t->info.audio.sample_size,
                t->info.audio.bitrate, t->info.audio.sample_rate);
    a_pid = (uint16_t)t->number;
    translate_codec(kAudioCodecs, t->info.audio.codec, &a_codec);
    // A DTS track has already set a_pid and a_codec by now, but it enters neither the table nor
    // the sample format. The same early return keeps the playing item's values while a preview or
    // an effect is probed.
    if (!records_tracks() || t->info.audio.codec == baudio_format_dts || t->info.audio.codec == baudio_format_dts_hd)
        return;
    audio_bps = (uint16_t)t->info.audio.sample_size;
    audio_sample_rate = (uint16_t)t->info.audio.sample_rate;
    audio_channel_count = (char)t->info.audio.channel_count;
    // From a fourth recordable track on, the table stays as it is, though a_pid and a_codec still
    // move to that track.
    if (audio_track_count < MAX_TRACKS) {
        int i = audio_track_count;
        audio_track_pid[i] = (int)t->number;
        audio_track_codec[i] = a_codec;
        DPRINTF_EACH(1, "audio_track_pid[%d] = 0x%x, codec = 0x%x", i, audio_track_pid[i], audio_track_codec[i]);
        audio_track_count++;
    }
    // A video CD's second audio stream is not a track of its own.
    if (result == NEXUS_TransportType_eMpeg1Ps && v_pid == 0xE0 && audio_track_count >= 2 &&
        audio_track_pid[0] == 0xC0) {
        // With tracks 0xC0 and 0xC1 the count falls from 2 to 1 and a_pid goes back from 0xC1 to
        // 0xC0. The second entry keeps its old values but lies beyond the count. The test needs
        // v_pid, so it takes effect only once the video track has been walked.
        audio_track_count = 1;
        a_pid = 0xC0;
        a_codec = NEXUS_AudioCodec_eMpeg;
        DPRINTF_EACH(1, "audio_track_pid[0] = 0x%x, codec = 0x%x", audio_track_pid[0], audio_track_codec[0]);
    }
}

// Puts the table in order of stream number, whatever order the probe met the tracks in: 0x82,
// 0x80, 0x81 becomes 0x80, 0x81, 0x82, with each codec moving along with its number.
void sort_tracks() {
    struct {
        // The stream number must stay the first member, because cmp_audio_pid reads only the first
        // int of each element.
        int pid, codec;
    } PID_LIST[MAX_TRACKS];
    int n = audio_track_count;
    for (int i = 0; i < n; i++) {
        PID_LIST[i].pid = audio_track_pid[i];
        PID_LIST[i].codec = audio_track_codec[i];
        DPRINTF_EACH(3, "PID_LIST[%d].audio_pid = (0x%x, %d), audio_track_count = %d, sizeof (PID_LIST[0]) = %d", i,
                     PID_LIST[i].pid, PID_LIST[i].codec, n, (int)sizeof(PID_LIST[0]));
    }
    qsort(PID_LIST, (size_t)n, sizeof(PID_LIST[0]), cmp_audio_pid);
    for (int i = 0; i < n; i++) {
        audio_track_pid[i] = PID_LIST[i].pid;
        audio_track_codec[i] = PID_LIST[i].codec;
        DPRINTF_EACH(1, "PID_LIST[%d].audio_pid = (0x%x, %d), audio_track_count = %d, sizeof (PID_LIST[0]) = %d", i,
                     PID_LIST[i].pid, PID_LIST[i].codec, n, (int)sizeof(PID_LIST[0]));
    }
}

// Reads the answer of the probe into the globals; returns the translated transport type.
int take_stream(const bmedia_probe_stream* stream) {
    char text[512];
    bmedia_stream_to_string(stream, text, sizeof text);
    unsigned seconds = stream->duration / 1000;
    // The probe reports milliseconds. The total is filled in only while all three counters are
    // zero, so probing another file during playback does not replace the running item's length.
    if (g_SongTotalSec == 0 && g_DVD_cur_sec == 0 && g_SongPlaySec == 0) g_SongTotalSec = seconds;

    // Codecs are reset first because translate_codec leaves its target alone when it finds no
    // match; otherwise the codec of the file probed before would remain.
    v_codec = NEXUS_VideoCodec_eUnknown;
    a_codec = NEXUS_AudioCodec_eUnknown;
    // Zero stands for no such stream, which Media_Probe relies on to recognise a file without
    // tracks.
    a_pid = v_pid = 0;
    if (records_tracks()) {
        empty_track_table();
        audio_sample_rate = 0;
        audio_channel_count = 0;
        audio_bps = 0;
    }
    // Must come before the track loop, which passes the result on to take_audio_track.
    int result = translate_transport(stream->type);

    g_hd_flag = 0;
    unsigned width = 0, height = 0;
    // With several video tracks the last one supplies v_pid, the codec and the size, but g_hd_flag
    // stays 1 once any of them has reached 720 lines.
    for (const bmedia_probe_track* t = BLST_SQ_FIRST(&stream->tracks); t; t = BLST_SQ_NEXT(t, link)) {
        if (t->type == bmedia_track_type_video) {
            PRINTF_EACH("video track 0x%02x codec:0x%x\n", t->number, (unsigned)t->info.video.codec);
            v_pid = (uint16_t)t->number;
            width = t->info.video.width;
            height = t->info.video.height;
            if (height > 719) g_hd_flag = 1;
            translate_codec(kVideoCodecs, t->info.video.codec, &v_codec);
        } else if (t->type == bmedia_track_type_audio) {
            take_audio_track(t, result);
        }
    }
    // The length is split into hours, minutes and seconds: 3725 seconds prints as 1:02.05. The
    // size prints as 0x0 when there is no video track.
    DPRINTF_EACH(1, "total tricks = %d, total_sec = %d sec => %d:%02d.%02d, %d Kbps, %dx%d", stream->ntracks, seconds,
                 seconds / 3600, seconds % 3600 / 60, seconds % 60, stream->max_bitrate / 1000, width, height);
    return result;
}
}  // namespace

// The first attempt lets the probe find the type itself. Only when it reports CDXA with neither a
// video nor an audio stream is the file opened again and parsed as MPEG-1. Each attempt has its
// own probe object and file handle, and both are released before the next one starts.
int Media_Probe(char* filepath) {
    int result = 0;
    for (int attempt = 0; attempt < 2; attempt++) {
        bmedia_probe_t probe = bmedia_probe_create();
        // Stays false when the file can't be opened or parsed, so such failures return 0 at once
        // without a second attempt.
        bool cdxa_only = false;
        FILE* fin = plat_fopen(filepath, "rb");
        if (fin == nullptr) {
            DPRINTF_MEDIUM_READ(filepath, "can't open media file '%s' for probing", filepath);
            result = 0;
        } else {
            DPRINTF_EACH(1, "open media file '%s' for probing", filepath);
            bfile_io_read_t fd = bfile_stdio_read_attach(fin);
            bmedia_probe_config cfg;
            bmedia_probe_default_cfg(&cfg);
            cfg.file_name = filepath;
            cfg.type = attempt == 0 ? bstream_mpeg_type_unknown : bstream_mpeg_type_mpeg1;
            const bmedia_probe_stream* stream = bmedia_probe_parse(probe, fd, &cfg);
            // The reader is attached to the open FILE, so it is detached before the file is
            // closed. The parsed stream is still used after this and is freed separately.
            bfile_stdio_read_detach(fd);
            fclose(fin);
            if (stream == nullptr) {
                char text[512];
                bmedia_stream_to_string(nullptr, text, sizeof text);
                if (DPRINTF_MEDIUM_READ(filepath, "parse fail : filepath = %s", filepath) == MEDIUM_NONE)
                    DPRINTF(2, "%s", text);
                result = 0;
            } else {
                // Copies what the player needs into the globals, so nothing refers to the stream
                // once it is freed below.
                result = take_stream(stream);
                // While a preview or an effect is probed this is still the playing item's table;
                // it was sorted by its own probe, so sorting again changes nothing.
                if (audio_track_count >= 2) sort_tracks();
                cdxa_only = stream->type == bstream_mpeg_type_cdxa && a_pid == 0 && v_pid == 0;
                bmedia_probe_stream_free(probe, stream);
            }
        }
        bmedia_probe_destroy(probe);
        if (!cdxa_only) return result;
        DPRINTF_EACH(1, "%s, (%d, %d), a_codec = (%d, %d), v_codec = (%d, %d), cdxa_format = %d", filepath, a_pid,
                     v_pid, a_codec, NEXUS_AudioCodec_eUnknown, v_codec, NEXUS_VideoCodec_eUnknown,
                     bstream_mpeg_type_cdxa);
    }
    // Reached only when the second attempt also found CDXA without tracks; the result is then 0,
    // as that type has no translation.
    return result;
}

// Chooses by g_video_type alone, without looking into any file. For values outside 0 to 3 the
// type, codecs and stream numbers stay as the caller had them, but the track table, sample rate
// and channel count are cleared all the same.
void set_song_type_to_default(int* type) {
    switch (g_video_type) {
    case 2:
        *type = NEXUS_TransportType_eAvi;
        v_codec = NEXUS_VideoCodec_eMpeg4Part2;
        a_codec = NEXUS_AudioCodec_eMpeg;
        v_pid = 1;
        a_pid = 2;
        break;
    case 3:
        *type = NEXUS_TransportType_eAsf;
        v_codec = NEXUS_VideoCodec_eVc1SimpleMain;
        a_codec = NEXUS_AudioCodec_eWmaStd;
        v_pid = 1;
        a_pid = 2;
        break;
    case 0:
    case 1: {
        // Song types '1' and '2' select an MPEG-1 program stream with MPEG-1 video; other song
        // types get MPEG-2 for both. The audio codec is the same either way.
        bool video_cd = g_song_type == '1' || g_song_type == '2';
        *type = video_cd ? NEXUS_TransportType_eMpeg1Ps : NEXUS_TransportType_eMpeg2Pes;
        v_codec = video_cd ? NEXUS_VideoCodec_eMpeg1 : NEXUS_VideoCodec_eMpeg2;
        a_codec = NEXUS_AudioCodec_eMpeg;
        // 0xE0 and 0xC0 are the first video and first audio stream numbers of an MPEG program
        // stream.
        v_pid = 0xE0;
        a_pid = 0xC0;
        break;
    }
    default: break;
    }
    // Shared by every case: the recorded tracks belong to an earlier probe and would not match the
    // assumed stream numbers.
    empty_track_table();
    audio_sample_rate = 0;
    audio_channel_count = 0;
}

// Each argument points to a whole pair, of which only the leading int is read. Comparing instead
// of subtracting avoids overflow. Equal numbers return 0, and qsort then promises no particular
// order between them.
int cmp_audio_pid(const void* a, const void* b) {
    int pa = *static_cast<const int*>(a), pb = *static_cast<const int*>(b);
    return pa > pb ? 1 : pa < pb ? -1 : 0;
}
