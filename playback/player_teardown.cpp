// Tearing an item's chain down, in the fixed order the platform needs, and the audio outputs
// the chain connects to.
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "playback/keys/player_keys.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/preview_player.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"

namespace {
constexpr uint8_t KEY_EJECT = 88;

// Takes the pointer by reference and clears it, so a second call for the same file does nothing.
void close_file(FILE*& f) {
    if (f != nullptr) fclose(f);
    f = nullptr;
}

// An eject key that arrives during the tear-down is served here, at points where the item no
// longer reads the disc. The key is cleared before the eject so that it is not acted on again.
void eject_when_asked(void) {
    if (g_ir_key_received == KEY_EJECT) {
        ir_key_clear();
        eject_cdrom();
    }
}

// The outputs must be detached before this, as both callers do: the connector is shut down first
// and the channel closed after it.
void close_pcm_channel(void) {
    NEXUS_AudioInput_Shutdown(NEXUS_AudioPlayback_GetConnector(audioPlayback));
    NEXUS_AudioPlayback_Close(audioPlayback);
    audioPlayback = nullptr;
}

void tear_down_feed(const PlayerItem& it, bool file_chain) {
    if (file_chain) {
        NEXUS_VideoDecoderStatus vs{};
        NEXUS_VideoDecoder_GetStatus(videoDecoder, &vs);
        if (!it.scene && vs.started) NEXUS_Playback_ClosePidChannel(playback, videoPidChannel);
        // With a second chain running, audioPidChannel was opened on playback2, and closing it on
        // playback would name the wrong owner. A WAV song has no such channel unless a scene is
        // shown.
        if (it.scene || (g_second_decoder_start == 0 && !it.wav_song))
            NEXUS_Playback_ClosePidChannel(playback, audioPidChannel);
        // Stop comes first because a running playback still reads from the file; only then can the
        // file be closed and the playback destroyed.
        NEXUS_Playback_Stop(playback);
        NEXUS_FilePlay_Close(file);
        NEXUS_Playback_Destroy(playback);
        file = nullptr;
        playback = nullptr;
    } else {
        g_playpump_start = 0;
        NEXUS_Playpump_Flush(playpump);
        eject_when_asked();
        NEXUS_Playpump_ClosePidChannel(playpump, audioPidChannel);
        NEXUS_Playpump_ClosePidChannel(playpump, videoPidChannel);
        DPRINTF_EACH(3, "g_playpump_start = %d\n", (int)g_playpump_start);
    }
    videoPidChannel = audioPidChannel = nullptr;
}

// Works from the consumers back to the sources: decoders stop, the feed goes, the outputs are
// detached, and only then are the inputs and the mixer closed.
void tear_down_decoders(const PlayerItem& it) {
    // Noted now because tear_down_feed clears playback.
    const bool file_chain = playback != nullptr;
    if (g_video_start == 1 || g_playpump_start == 1) {
        if (g_playpump_start == 1) {
            player_hold_decoders(false);
            g_paused_flag = false;
            // The fed stream is held before the decoder stops, so that no more data is pushed
            // towards it.
            NEXUS_Playpump_SetPause(playpump, true);
        }
        NEXUS_VideoDecoder_Stop(videoDecoder);
        g_video_start = 0;
        close_file(file_vob);
    }
    // A WAV song sounds through audioPlayback, so decoder 0 needs stopping only if a scene was
    // shown with it.
    if (!it.wav_song || it.start_scene != 0) {
        NEXUS_AudioDecoderStatus as{};
        if (NEXUS_AudioDecoder_GetStatus(audioDecoder, &as) == NEXUS_SUCCESS && as.started)
            NEXUS_AudioDecoder_Stop(audioDecoder);
    }
    for (int i = 0; i < 2; i++) {
        NEXUS_AudioDecoderStatus as{};
        if (audioDecoder_multi[i] == nullptr || NEXUS_AudioDecoder_GetStatus(audioDecoder_multi[i], &as) != 0 ||
            !as.started)
            continue;
        NEXUS_AudioDecoder_Stop(audioDecoder_multi[i]);
        // These channels belong to playback, so they must be closed before tear_down_feed destroys
        // it.
        NEXUS_Playback_ClosePidChannel(playback, audioPidChannel_multi[i]);
        audioPidChannel_multi[i] = nullptr;
        DPRINTF_EACH(4, "audio_track_count = %d, NEXUS_AudioDecoder_Stop => %d", (int)audio_track_count, 0);
    }
    // The last test catches an item that was skipped early: if the playback could not be created,
    // file_chain is false and nothing was started, but the open playpump still has to be flushed.
    if (file_chain || g_playpump_start == 1 || playpump != nullptr) tear_down_feed(it, file_chain);
    // The playback that used this playpump is destroyed by now; closing the pump earlier would
    // take it away from under its user.
    NEXUS_Playpump_Close(playpump);
    playpump = nullptr;
    BKNI_Sleep(1);
    if (g_second_decoder_start == 1) player_tear_down_second_chain();

    // The outputs let go of their inputs before any connector is shut down, since an input still
    // in use by an output cannot simply be closed.
    player_outputs_remove_all();
    NEXUS_AudioInput_Shutdown(NEXUS_AudioMixer_GetConnector(audioMixer));
    if (it.wav_song) {
        close_pcm_channel();
    } else {
        NEXUS_AudioInput_Shutdown(NEXUS_AudioDecoder_GetConnector(audioDecoder, NEXUS_AudioDecoderConnectorType_eStereo));
        NEXUS_AudioDecoder_Close(audioDecoder);
        audioDecoder = nullptr;
    }
    if (g_video_type != 4) {
        NEXUS_AudioInput_Shutdown(NEXUS_AudioPlayback_GetConnector(audioPlayback2));
        NEXUS_AudioPlayback_Close(audioPlayback2);
        audioPlayback2 = nullptr;
        close_file(g_file_effect);
    }
    // Walks the array by reference, so clearing extra clears the slot itself and the next item
    // does not find an old handle.
    for (NEXUS_AudioDecoderHandle& extra : audioDecoder_multi) {
        if (extra == nullptr) continue;
        NEXUS_AudioInput_Shutdown(NEXUS_AudioDecoder_GetConnector(extra, NEXUS_AudioDecoderConnectorType_eStereo));
        NEXUS_AudioDecoder_Close(extra);
        extra = nullptr;
        DPRINTF_EACH(4, "audio_track_count = %d, NEXUS_AudioDecoder_Close => %d", (int)audio_track_count, 0);
    }
    // The mixer goes last, after the sources that could be connected to it have been shut down.
    NEXUS_AudioMixer_RemoveAllInputs(audioMixer);
    NEXUS_AudioMixer_Close(audioMixer);
    audioMixer = nullptr;
}
}  // namespace

void player_tear_down_second_chain(void) {
    std::lock_guard<std::mutex> chain(g_second_chain_mutex);  // the background-video stop may run now
    NEXUS_Playback_ClosePidChannel(playback2, audioPidChannel);
    audioPidChannel = nullptr;
    player_close_second_playback();
    NEXUS_StcChannel_Close(stcChannel2);
    stcChannel2 = nullptr;
    g_second_decoder_start = 0;
}


// Takes no lock itself. player_tear_down_second_chain calls it with g_second_chain_mutex held, and
// a std::mutex must not be locked twice by one thread. The clock channel is left to the caller,
// which closes it after the playback that used it.
void player_close_second_playback(void) {
    NEXUS_Playback_Stop(playback2);
    NEXUS_FilePlay_Close(file2);
    NEXUS_Playback_Destroy(playback2);
    NEXUS_Playpump_Close(playpump2);
    file2 = nullptr;
    playback2 = nullptr;
    playpump2 = nullptr;
}

// The PID and codec come from the globals v_pid and v_codec, so they must describe the file of pb
// at the time of the call.
NEXUS_PidChannelHandle player_open_video_pid(NEXUS_PlaybackHandle pb, NEXUS_VideoDecoderHandle decoder) {
    NEXUS_PlaybackPidChannelSettings pc;
    NEXUS_Playback_GetDefaultPidChannelSettings(&pc);
    pc.pidSettings.pidType = NEXUS_PidType_eVideo;
    pc.pidTypeSettings.video.decoder = decoder;
    pc.pidTypeSettings.video.codec = v_codec;
    return NEXUS_Playback_OpenPidChannel(pb, v_pid, &pc);
}

// Opens clock channel 1. The caller owns the handle and must close it once nothing runs on it.
NEXUS_StcChannelHandle player_open_second_stc(void) {
    NEXUS_StcChannelSettings stc;
    NEXUS_StcChannel_GetDefaultSettings(1, &stc);
    stc.timebase = NEXUS_Timebase_e1;
    stc.mode = NEXUS_StcChannelMode_eAuto;
    return NEXUS_StcChannel_Open(1, &stc);
}

// Starts from the playback's present settings and changes only the feed and the clock. Nothing
// takes effect until the caller has added its own fields and called NEXUS_Playback_SetSettings.
// The type is read from the global transportType, which must already fit this file.
void player_playback_feed(NEXUS_PlaybackHandle pb, NEXUS_PlaypumpHandle pump, NEXUS_StcChannelHandle stc,
                          NEXUS_PlaybackSettings* settings) {
    NEXUS_Playback_GetSettings(pb, settings);
    settings->playpump = pump;
    settings->playpumpSettings.transportType = (NEXUS_TransportType)transportType;
    settings->stcChannel = stc;
}

NEXUS_AudioOutput player_i2s_output(void) { return NEXUS_I2sOutput_GetConnector(platformConfig.outputs.i2s[0]); }
NEXUS_AudioOutput player_hdmi_output(void) {
    return NEXUS_HdmiOutput_GetAudioConnector(platformConfig.outputs.hdmi[0]);
}
NEXUS_AudioOutput player_spdif_output(void) {
    return NEXUS_SpdifOutput_GetConnector(platformConfig.outputs.spdif[0]);
}

void player_outputs_add(NEXUS_AudioInput input) {
    NEXUS_AudioOutput_AddInput(player_i2s_output(), input);
    NEXUS_AudioOutput_AddInput(player_spdif_output(), input);
    NEXUS_AudioOutput_AddInput(player_hdmi_output(), input);
}

void player_outputs_remove_all(void) {
    NEXUS_AudioOutput_RemoveAllInputs(player_spdif_output());
    if (hdmi_in_use) NEXUS_AudioOutput_RemoveAllInputs(player_hdmi_output());
    NEXUS_AudioOutput_RemoveAllInputs(player_i2s_output());
}

void player_vocal_reset_sequence(void) {
    vexo_uart_command(UART_PORT_FRONT_PANEL, {{0x9C, 305000}, {0x9A, 7000}});
}

void player_tear_down(void) {
    const PlayerItem& it = g_player_item;
    if ((it.pcm_item || it.wav_song) && it.start_scene == 0) {
        close_file(file_wav);
        PRINTF_EACH("Stopping AudioPlayback\n");
        NEXUS_AudioPlayback_Stop(audioPlayback);
        // A PCM item has no decoder chain, so its outputs and channel are closed here and
        // tear_down_decoders is passed over. A WAV song is only stopped here; its channel is
        // closed there.
        if (it.pcm_item) {
            player_outputs_remove_all();
            close_pcm_channel();
            eject_when_asked();
        }
    }
    // The effect channel is stopped while its handle is still valid, as tear_down_decoders closes
    // it. The null and status tests cover items that never started it.
    NEXUS_AudioPlaybackStatus es{};
    if (audioPlayback2 != nullptr && NEXUS_AudioPlayback_GetStatus(audioPlayback2, &es) == NEXUS_SUCCESS && es.started)
        NEXUS_AudioPlayback_Stop(audioPlayback2);
    if (!it.pcm_item) tear_down_decoders(it);
    // An item skipped before its chain stood may leave a file opened for it.
    NEXUS_FilePlay_Close(file);
    file = nullptr;
    BKNI_Sleep(1);
    DPRINTF_EACH(1, "************************ player exit ************************");
}
