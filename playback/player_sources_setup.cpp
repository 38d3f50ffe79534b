// The feeds of an item: the file playback (with the audio tracks, the effect channel and the
// MP3 song's second chain) and the disc playpump.
#include <cstdlib>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/removable_medium.h"
#include "platform/host/plat_fs.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int VOCAL_ICON_BIT = VGA_ICON_CHANNEL;

// The MP3 files of the USB media mode play without a picture.
bool usb_mp3(void) { return g_USB_Mode != 0 && g_video_type == 4; }

// The channel is tied to its decoder when it opens, and the caller keeps the returned handle,
// because closing it later needs both the handle and the playback it was opened on.
NEXUS_PidChannelHandle open_audio_pid(NEXUS_PlaybackHandle pb, unsigned pid, NEXUS_AudioDecoderHandle decoder) {
    NEXUS_PlaybackPidChannelSettings settings;
    NEXUS_Playback_GetDefaultPidChannelSettings(&settings);
    settings.pidSettings.pidType = NEXUS_PidType_eAudio;
    settings.pidTypeSettings.audio.primary = decoder;
    return NEXUS_Playback_OpenPidChannel(pb, pid, &settings);
}

// The track to start with: the vocal mode asks for the vocal or the accompaniment track.
void select_track(void) {
    // The number may be left over from an item with more tracks, and it indexes the track tables
    // below, so it falls back to 0 when out of range.
    if (current_track_no >= audio_track_count) current_track_no = 0;
    // The two tracks swap places with the vocal type: type 0 puts the accompaniment on track 0 and
    // the vocal on track 1, any other type the reverse. With type 0, g_audio_flag 1 and current
    // track 0, the first branch moves the selection to track 1. With g_audio_flag 2 and track 1,
    // the second moves it to track 0. Other combinations keep the track as it is.
    int accompaniment = g_current_vocal_type == 0 ? 0 : 1;
    int vocal = g_current_vocal_type == 0 ? 1 : 0;
    if (g_audio_flag == 4 || (g_audio_flag == 1 && current_track_no == accompaniment)) {
        DPRINTF_EACH(3, "g_song_type = %c, current_track_no = %d", g_song_type, (int)current_track_no);
        current_track_no = (char)vocal;
        // Flag 4 is turned into 1 here, so from now on the item counts as one that asked for the
        // vocal track.
        g_audio_flag = 1;
    } else if (g_audio_flag == 2 && current_track_no != accompaniment) {
        DPRINTF_EACH(3, "g_song_type = %c, current_track_no = %d", g_song_type, (int)current_track_no);
        current_track_no = (char)accompaniment;
    }
    g_needed_show_flag |= VOCAL_ICON_BIT;
}

// Steps round the tracks and wraps to 0 after the last. The count must not be zero; the one path
// here runs with two tracks or more.
void next_track(void) { current_track_no = (char)((current_track_no + 1) % audio_track_count); }

// Every track of a several-track file: the selected one on decoder 0, the others muted on
// decoders 1 and 2; the selection is made by muting.
void open_audio_tracks(NEXUS_AudioDecoderStartSettings* program) {
    // The selection must be settled first, since decoder 0 takes whatever current_track_no says
    // and the loop below walks on from there. Only the codec is written to program; the caller
    // adds the PID channel and the clock and starts decoder 0 itself.
    select_track();
    int t = current_track_no;
    program->codec = (NEXUS_AudioCodec)audio_track_codec[t];
    audioPidChannel = open_audio_pid(playback, (unsigned)audio_track_pid[t], audioDecoder);
    DPRINTF_EACH(3, "audio_track_pid[%d] = 0x%x, codec = 0x%x", t, audio_track_pid[t], audio_track_codec[t]);
    // Track k goes to slot k - 1 of the extra decoders, and the limit of 2 keeps the index within
    // the two slots that the tear-down walks.
    for (int k = 1; k < audio_track_count && k <= 2; k++) {
        next_track();
        int n = current_track_no;
        NEXUS_AudioDecoderHandle extra = audioDecoder_multi[k - 1];
        audioPidChannel_multi[k - 1] = open_audio_pid(playback, (unsigned)audio_track_pid[n], extra);
        NEXUS_AudioDecoder_GetDefaultStartSettings(&audioProgram_multi[k - 1]);
        audioProgram_multi[k - 1].pidChannel = audioPidChannel_multi[k - 1];
        audioProgram_multi[k - 1].codec = (NEXUS_AudioCodec)audio_track_codec[n];
        // The extra decoders run on the same clock as decoder 0, so every open track stays at the
        // same place in the song and a change of mute switches between them without a seek.
        audioProgram_multi[k - 1].stcChannel = stcChannel;
        NEXUS_AudioDecoderSettings ds;
        NEXUS_AudioDecoder_GetSettings(extra, &ds);
        // The mute is set before the start, so an extra track is not heard on top of the selected
        // one.
        ds.muted = true;
        NEXUS_AudioDecoder_SetSettings(extra, &ds);
        NEXUS_Error rc = NEXUS_AudioDecoder_Start(extra, &audioProgram_multi[k - 1]);
        DPRINTF_EACH(4, "audio_track_pid[%d] = 0x%x, codec = 0x%x", n, audio_track_pid[n], audio_track_codec[n]);
        DPRINTF_EACH(2, "audio_track_count = %d, NEXUS_AudioDecoder_Start => %d", (int)audio_track_count, (int)rc);
    }
    // The loop used current_track_no as its walker, so one more step brings it round again. With
    // three tracks and track 1 selected, the loop visits 2 and 0, and this step returns to 1.
    next_track();
    player_vocal_reset_sequence();
}

// The effect channel takes signed 16-bit stereo PCM at the item's audio_sample_rate, so that
// variable has to be set before this runs. audioPlayback2 must already be open; here it is only
// started.
void start_effect_channel(void) {
    NEXUS_AudioPlaybackStartSettings s;
    NEXUS_AudioPlayback_GetDefaultStartSettings(&s);
    s.sampleRate = audio_sample_rate;
    s.bitsPerSample = 16;
    s.stereo = true;
    s.signedData = true;
    s.timebase = NEXUS_Timebase_e1;
    s.startThreshold = 0;
    s.dataCallback = NEXUS_CallbackDesc{data_callback, event_effect, 1};
    PRINTF_EACH("========%s %d\n", __func__, __LINE__);
    NEXUS_AudioPlayback_Start(audioPlayback2, &s);
    PRINTF_EACH("========%s %d\n", __func__, __LINE__);
}

void start_video(const PlayerItem& it) {
    NEXUS_VideoDecoderSettings vs;
    NEXUS_VideoDecoder_GetSettings(videoDecoder, &vs);
    // An MP3 song or a scene gets an empty callback, which also removes one that an earlier item
    // left in the decoder's settings.
    vs.firstPts = it.mp3_song || it.scene ? NEXUS_CallbackDesc{} : NEXUS_CallbackDesc{first_pts, event, 0};
    DPRINTF_EACH(3, " g_first_pts = %d ********************* ", (int)g_first_pts);
    // These items have no video channel of their own, so the settings are written but the decoder
    // is not started, and g_video_start is not raised for the tear-down to act on.
    if (it.scene || usb_mp3()) {
        NEXUS_VideoDecoder_SetSettings(videoDecoder, &vs);
        DPRINTF_EACH(2, " g_play_path = %s ======================== ", g_play_path);
        return;
    }
    vs.customSourceOrientation = true;
    NEXUS_VideoDecoder_SetSettings(videoDecoder, &vs);
    // videoProgram was filled in by player_build_file_chain before this call; the decoder would
    // otherwise start with the previous item's channel and codec.
    NEXUS_VideoDecoder_Start(videoDecoder, &videoProgram);
    g_video_start = 1;
}

// The MP3 of an MP3 song plays through the second chain into audio decoder 0.
PlayerChainResult start_second_chain(void) {
    // The chain's handles change only under its lock: the background-video stop may run now.
    std::lock_guard<std::mutex> chain(g_second_chain_mutex);
    preview_give_up_chain_locked();  // a preview holds the second chain: it gives it up
    stcChannel2 = player_open_second_stc();
    playpump2 = NEXUS_Playpump_Open(1, nullptr);
    if (playpump2 == nullptr) {
        DPRINTF(2, "playpump2");
        return CHAIN_SKIP;
    }
    playback2 = NEXUS_Playback_Create();
    if (playback2 == nullptr) {
        DPRINTF(2, "playback2");
        return CHAIN_SKIP;
    }
    // Length and position start again from zero, so nothing counted before this point is taken for
    // the MP3's own time.
    g_SongTotalSec = 0;
    g_DVD_cur_sec = 0;
    g_SongPlaySec = 0;
    // The probe result replaces the transport type of the first chain. It has to come before
    // player_playback_feed, which reads the global transportType for the new playpump.
    transportType = Media_Probe(g_play_path);
    file2 = NEXUS_FilePlay_OpenPosix(g_play_path, nullptr);
    if (file2 == nullptr) {
        fprintf(stderr, "can't open file:%s\n", g_play_path);
        return CHAIN_SKIP;
    }
    NEXUS_PlaybackSettings ps;
    player_playback_feed(playback2, playpump2, stcChannel2, &ps);
    // For an MP3 song the end is reported from this chain alone: the first chain loops its file
    // and has no end callback.
    ps.endOfStreamCallback = NEXUS_CallbackDesc{playend_callback, event, 0};
    ps.endOfStreamAction = NEXUS_PlaybackLoopMode_ePause;
    NEXUS_Playback_SetSettings(playback2, &ps);
    audioPidChannel = open_audio_pid(playback2, a_pid, audioDecoder);
    NEXUS_AudioDecoder_GetDefaultStartSettings(&audioProgram);
    audioProgram.pidChannel = audioPidChannel;
    audioProgram.codec = a_codec;
    // Decoder 0 follows the second chain's clock here, not stcChannel, because its data comes from
    // playback2.
    audioProgram.stcChannel = stcChannel2;
    DPRINTF_EACH(3, "a_codec = 0x%x => NEXUS_AudioDecoderConnectorType_eStereo *************************",
                 (int)a_codec);
    NEXUS_AudioDecoder_Start(audioDecoder, &audioProgram);
    g_audio_start = 1;
    NEXUS_Playback_Start(playback2, file2, nullptr);
    // Raised only once the whole chain runs. The tear-down reads it to decide whether there is a
    // second chain to take apart, and to tell which playback audioPidChannel belongs to.
    g_second_decoder_start = 1;
    DPRINTF_EACH(3, "g_SongTotalSec = %d", (int)g_SongTotalSec);
    return CHAIN_READY;
}
}  // namespace

// Builds from the playback outwards: settings, PID channels, decoders, then the start of the file.
// The playpump, stcChannel, file and the decoders must be open already. CHAIN_SKIP means that a
// needed handle could not be had.
PlayerChainResult player_build_file_chain(const PlayerItem& it) {
    g_first_pts = -1;
    DPRINTF_EACH(3, "g_playpump_start = %d, a_pid = 0x%02x, g_first_pts = %d", (int)g_playpump_start, a_pid,
                 (int)g_first_pts);
    playback = NEXUS_Playback_Create();
    if (playback == nullptr) {
        DPRINTF(2, "playback");
        return CHAIN_SKIP;
    }
    NEXUS_PlaybackSettings ps;
    player_playback_feed(playback, playpump, stcChannel, &ps);
    ps.stcTrick = transportType != NEXUS_TransportType_eMkv;
    DPRINTF_EACH(3, "playbackSettings.stcTrick = %d", (int)ps.stcTrick);
    // True only when the scene number changes. A new scene starts paused so that it can be moved
    // to a random place before it runs; the same scene again starts at once.
    const bool new_scene = it.scene && it.start_scene != it.old_scene;
    if (it.mp3_song) {
        // The first file of an MP3 song repeats for as long as the song lasts, so its end must not
        // count as the end of the item.
        ps.endOfStreamAction = NEXUS_PlaybackLoopMode_eLoop;
        ps.endOfStreamCallback = NEXUS_CallbackDesc{};
    } else {
        ps.endOfStreamCallback = NEXUS_CallbackDesc{playend_callback, event, 0};
        ps.endOfStreamAction = NEXUS_PlaybackLoopMode_ePause;
        ps.startPaused = new_scene;
    }
    NEXUS_Playback_SetSettings(playback, &ps);

    // The same two cases are left out in start_video, so videoProgram is prepared exactly when the
    // decoder is going to be started with it.
    if (!it.scene && !usb_mp3()) {
        videoPidChannel = player_open_video_pid(playback, videoDecoder);
        NEXUS_VideoDecoder_GetDefaultStartSettings(&videoProgram);
        videoProgram.pidChannel = videoPidChannel;
        videoProgram.codec = v_codec;
        videoProgram.stcChannel = stcChannel;
        DPRINTF_EACH(3, "v_codec=%d", (int)v_codec);
    }
    // An MP3 song leaves decoder 0 alone here, since start_second_chain opens it for the MP3.
    if (!it.mp3_song && audioDecoder != nullptr) {
        NEXUS_AudioDecoder_GetDefaultStartSettings(&audioProgram);
        if (audio_track_count >= 2) {
            open_audio_tracks(&audioProgram);
        } else {
            audioProgram.codec = a_codec;
            audioPidChannel = open_audio_pid(playback, a_pid, audioDecoder);
            DPRINTF_EACH(3, "a_codec = 0x%x, a_pid = 0x%02x", (int)a_codec, a_pid);
        }
        // Shared by both branches: whichever way the track was chosen, audioPidChannel now holds
        // decoder 0's channel.
        audioProgram.pidChannel = audioPidChannel;
        audioProgram.stcChannel = stcChannel;
        NEXUS_AudioDecoder_Start(audioDecoder, &audioProgram);
        BKNI_Sleep(1);
        g_audio_start = 1;
    }
    // The tear-down closes the effect channel under the same test, so g_video_type has to keep its
    // value while the item lives.
    if (g_video_type != 4) start_effect_channel();
    start_video(it);

    DPRINTF_EACH(3, " g_BG_play_flag = %d ======================== ", (int)g_BG_play_flag);
    // The decoders are started before the file, so they are ready when its first data arrives.
    NEXUS_Playback_Start(playback, file, it.scene ? player_scene_start_settings() : nullptr);
    if (new_scene) {
        // A length of zero would make the remainder below a division by zero, so such a scene
        // plays from its beginning. With 300 seconds and a random 1234, sec is 34 and the seek
        // goes to 34000 ms.
        if (g_SongTotalSec != 0) {
            unsigned sec = (unsigned)rand() % g_SongTotalSec;
            NEXUS_Playback_Seek(playback, sec * 1000);
            PRINTF_EACH("sec = %d, g_SongTotalSec = %d\n", (int)sec, (int)g_SongTotalSec);
        }
        BKNI_Sleep(1);
        NEXUS_Playback_Play(playback);
        BKNI_Sleep(1);
    }
    if (it.mp3_song && !it.wav_song && !it.scene) return start_second_chain();
    return CHAIN_READY;
}

PlayerChainResult player_build_disc_chain(void) {
    if (CD_Flag == 2) {
        // A file still open from before is closed first, or its handle would be lost. The new one
        // is placed at the song's start address, as the feed reads on from the current position.
        if (file_vob != nullptr) fclose(file_vob);
        file_vob = plat_fopen(g_play_path, "rb");
        if (file_vob == nullptr || fseeko(file_vob, cdrom_song_start_addr, SEEK_SET) != 0)
            DPRINTF_MEDIUM_READ(g_play_path, "can't open file '%s'", g_play_path);
        DPRINTF_EACH(3, "ftello (file_vob) = %lld, g_play_path = %s",
                     file_vob != nullptr ? (long long)ftello(file_vob) : -1LL, g_play_path);
    } else if (CD_Flag == 1) {
        g_video_type = 0;
        g_song_type = '1';
        set_song_type_to_default(&transportType);
    }
    read_byte = 0;
    g_DVD_cur_sec = 0;
    NEXUS_PlaypumpSettings pp;
    NEXUS_Playpump_GetSettings(playpump, &pp);
    // transportType must be final by now, since the CD_Flag 1 branch above may still change it
    // through the pointer it passes.
    pp.transportType = (NEXUS_TransportType)transportType;
    pp.dataCallback = NEXUS_CallbackDesc{play_callback, event, 0};
    NEXUS_Playpump_SetSettings(playpump, &pp);
    if (NEXUS_Playpump_Start(playpump) != NEXUS_SUCCESS) {
        DPRINTF(2, "!errCode");
        return CHAIN_SKIP;
    }
    DPRINTF_EACH(3, "playpumpSettings.playRate = %d, cdrom_song_start_addr = %lld, CD_Flag = %d", pp.playRate,
                 (long long)cdrom_song_start_addr, CD_Flag);

    NEXUS_PlaypumpOpenPidChannelSettings pc;
    NEXUS_Playpump_GetDefaultOpenPidChannelSettings(&pc);
    pc.pidType = NEXUS_PidType_eVideo;
    videoPidChannel = NEXUS_Playpump_OpenPidChannel(playpump, v_pid, &pc);
    NEXUS_VideoDecoder_GetDefaultStartSettings(&videoProgram);
    videoProgram.pidChannel = videoPidChannel;
    videoProgram.codec = v_codec;
    videoProgram.stcChannel = stcChannel;
    NEXUS_VideoDecoder_Start(videoDecoder, &videoProgram);
    g_video_start = 1;

    // A disc item without a known audio codec plays as picture only: no audio channel is opened
    // and g_audio_start stays 0.
    if (a_codec == NEXUS_AudioCodec_eUnknown) {
        g_audio_start = 0;
        DPRINTF_EACH(3, "NEXUS_AudioCodec_eUnknown = %d\n", (int)NEXUS_AudioCodec_eUnknown);
    } else {
        unsigned pid = a_pid;
        if (audio_track_count >= 2) {
            // Unlike the file chain, a disc item opens just one track on one decoder. The codec of
            // that track also replaces a_codec, so the global matches what is playing.
            if (current_track_no >= audio_track_count) current_track_no = 0;
            pid = (unsigned)audio_track_pid[(int)current_track_no];
            a_codec = (NEXUS_AudioCodec)audio_track_codec[(int)current_track_no];
            DPRINTF_EACH(3, "audio_track_pid[%d] = 0x%x, codec = 0x%x", (int)current_track_no, pid, (int)a_codec);
        } else {
            DPRINTF_EACH(3, "a_pid = 0x%x, a_codec = 0x%x", a_pid, (int)a_codec);
        }
        player_start_fed_audio(pid, a_codec);
        BKNI_Sleep(1);
        g_audio_start = 1;
        if (audio_track_count >= 2) player_vocal_reset_sequence();
    }
    // Set last, because the song loop starts to call FillDataForPlaypump as soon as it sees 1, and
    // the channels and decoders must be there to take the data.
    g_playpump_start = 1;
    DPRINTF_EACH(3, "g_playpump_start = %d, g_audio_start = %d", (int)g_playpump_start, (int)g_audio_start);
    return CHAIN_READY;
}

// Opens the audio channel on the playpump and starts decoder 0 on it, using the picture's clock.
// The previous audioPidChannel is overwritten, so a caller that changes tracks has to stop the
// decoder and close the old channel first.
void player_start_fed_audio(unsigned pid, NEXUS_AudioCodec codec) {
    NEXUS_PlaypumpOpenPidChannelSettings pc;
    NEXUS_Playpump_GetDefaultOpenPidChannelSettings(&pc);
    pc.pidType = NEXUS_PidType_eAudio;
    audioPidChannel = NEXUS_Playpump_OpenPidChannel(playpump, pid, &pc);
    NEXUS_AudioDecoder_GetDefaultStartSettings(&audioProgram);
    audioProgram.pidChannel = audioPidChannel;
    audioProgram.codec = codec;
    audioProgram.stcChannel = stcChannel;
    NEXUS_AudioDecoder_Start(audioDecoder, &audioProgram);
}
