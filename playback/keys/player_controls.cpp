// Player controls the disc mode, the disc-copy tool and the scene pages call on the running
// item: audio track of a disc, flush after a seek, pause and resume of a fed item, audio
// codec check, and the end of the second chain.
#include <cstdio>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "platform/host/plat_wake.h"
#include "playback/keys/player_keys.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr unsigned char VOCAL_LEFT = 0x9C, VOCAL_RIGHT = 0x9D;
constexpr uint32_t BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;

bool pcm_item(void) { return g_video_type == 5; }

// A PCM item is paused by muting its playback channel, with no decoder or playpump involved. The
// settings are read first so that the other fields go back unchanged.
void set_pcm_muted(bool paused) {
    g_paused_flag = paused;
    NEXUS_AudioPlaybackSettings s;
    NEXUS_AudioPlayback_GetSettings(audioPlayback, &s);
    s.muted = paused;
    NEXUS_AudioPlayback_SetSettings(audioPlayback, &s);
    DPRINTF(3, "g_video_type == VIDEO_WAV");
}

// Holds (pause) or releases (start) both decoders of a playpump-fed item.
void set_fed_paused(bool paused) {
    player_hold_decoders(paused);
    g_paused_flag = paused;
    NEXUS_Playpump_SetPause(playpump, paused);
    DPRINTF(3, "g_playpump_start = %d ===> g_paused_flag = %d, g_audio_start = %d", (int)g_playpump_start,
            (int)g_paused_flag, (int)g_audio_start);
}

void show_track_box(void) { TV_FillSurface(100, 200, 192, 48, BLUE); }

void arm_osd_clearing(void) {
    Clean_Sec = 3000;
    JOBStep1 = 0;
    JOBFlag1 = 1;
    plat_main_wake();  // the job's time starts at the main loop's next pass
}
}  // namespace

// Both trick-state fields move together: held means forceStopped with rate 0, released means not
// stopped at the normal rate. The audio decoder is touched only while g_audio_start is 1, so an
// item without running audio holds its video alone.
void player_hold_decoders(bool held) {
    const int rate = held ? 0 : NEXUS_NORMAL_DECODE_RATE;
    NEXUS_VideoDecoderTrickState vt;
    NEXUS_VideoDecoder_GetTrickState(videoDecoder, &vt);
    vt.forceStopped = held;
    vt.rate = rate;
    NEXUS_VideoDecoder_SetTrickState(videoDecoder, &vt);
    if (g_audio_start == 1) {
        NEXUS_AudioDecoderTrickState at;
        NEXUS_AudioDecoder_GetTrickState(audioDecoder, &at);
        at.forceStopped = held;
        at.rate = rate;
        NEXUS_AudioDecoder_SetTrickState(audioDecoder, &at);
    }
}

// Switches the sound in one of two ways: with two or more tracks and running audio the decoder is
// restarted on the next track; otherwise a vocal byte goes to the sound processor and g_audio_flag
// flips between 1 and 2.
void DVDSwitch_Audio(void) {
    if (pcm_item()) {
        DPRINTF(3, "g_video_type == VIDEO_WAV");
        return;
    }
    if (audio_track_count >= 2 && g_audio_start == 1) {
        NEXUS_AudioDecoder_Stop(audioDecoder);
        // Wraps to the first track after the last: with 3 tracks, 2 becomes (2 + 1) % 3 = 0. The
        // screen counts from 1, so that track is shown with the number 1.
        current_track_no = (char)((current_track_no + 1) % audio_track_count);
        int t = current_track_no;
        player_start_fed_audio((unsigned)audio_track_pid[t], (NEXUS_AudioCodec)audio_track_codec[t]);
        DPRINTF(3, "audio_track_pid[%d] = 0x%x, codec = 0x%x", t, audio_track_pid[t], audio_track_codec[t]);
        show_track_box();
        char text[8];
        snprintf(text, sizeof text, "%s%d", Track_Msg[0], t + 1);
        show_str48(124, 200, WHITE, BLACK, text);
    } else {
        show_track_box();
        BKNI_Sleep(10);
        // With g_audio_flag at neither 1 nor 2, no byte is sent and the box stays without text.
        if (g_audio_flag == 1) {
            g_audio_flag = 2;
            Write_COM2(VOCAL_RIGHT);
            show_str48(124, 200, WHITE, BLACK, DVDMode_Msg[2]);
        } else if (g_audio_flag == 2) {
            g_audio_flag = 1;
            Write_COM2(VOCAL_LEFT);
            show_str48(124, 200, WHITE, BLACK, DVDMode_Msg[3]);
        }
        BKNI_Sleep(10);
    }
    arm_osd_clearing();
}

void Player_Flush(void) {
    if (pcm_item()) {
        DPRINTF(3, "g_video_type == VIDEO_WAV");
        // A PCM item has no pump or decoder to flush; its count of bytes read starts again from
        // zero instead.
        WAV_total_read_size = 0;
        return;
    }
    NEXUS_Playpump_Flush(playpump);
    NEXUS_VideoDecoder_Flush(videoDecoder);
    if (g_audio_start == 1) {
        // Audio is emptied by a stop and a start with the same audioProgram, so track and codec
        // stay as they were.
        NEXUS_AudioDecoder_Stop(audioDecoder);
        NEXUS_AudioDecoder_Start(audioDecoder, &audioProgram);
    }
}

void Player_Pause(void) {
    if (pcm_item())
        set_pcm_muted(true);
    else if (g_playpump_start == 1 && !g_paused_flag)
        set_fed_paused(true);
}

void Player_Start(void) {
    if (pcm_item())
        set_pcm_muted(false);
    else if (g_playpump_start == 1 && g_paused_flag)
        set_fed_paused(false);
}

// Probes the path again and restarts the audio decoder when the codec found no longer fits the one
// in use. The early returns leave the running decoder untouched.
void Player_Check_AudioCodec(char* path) {
    const int tracks = audio_track_count;
    // Taken before the probe, because the track count and codecs are read afresh after it and the
    // old codec would be lost. With fewer than two tracks a_codec counts, otherwise the current
    // track's entry.
    const int before = tracks < 2 ? (int)a_codec : audio_track_codec[(int)current_track_no];
    Media_Probe(path);
    const int n = audio_track_count;
    if (a_codec == NEXUS_AudioCodec_eUnknown) return;
    if (n < 2 && (int)a_codec == before) return;
    // An unchanged codec on the current track needs no restart, except for DTS, which goes on to
    // the count below.
    if (n >= 2 && current_track_no < n && audio_track_codec[(int)current_track_no] == before &&
        before != NEXUS_AudioCodec_eDts)
        return;
    int dts_count = 0;
    for (int i = 0; i < n && i < 8; i++) dts_count += audio_track_codec[i] == NEXUS_AudioCodec_eDts;
    // When every track is DTS and audio is running, a restart is skipped: 2 of 2 returns here, 1
    // of 2 goes on.
    if (g_audio_start == 1 && n >= 2 && dts_count == n) return;
    DPRINTF(3,
            "audio_track_count = %d, NEXUS_AudioCodec_eDts = 0x%x, a_codec = 0x%x, audio_track_codec[%d] = 0x%x, "
            "DTS_count = %d",
            n, (int)NEXUS_AudioCodec_eDts, (int)a_codec, (int)current_track_no,
            audio_track_codec[(int)current_track_no], dts_count);
    if (g_audio_start == 1) NEXUS_AudioDecoder_Stop(audioDecoder);
    if (n < 2) {
        player_start_fed_audio(a_pid, a_codec);
    } else {
        // The new probe may find fewer tracks than before, so a track number past the end falls
        // back to the first.
        if (current_track_no >= n) current_track_no = 0;
        int t = current_track_no;
        player_start_fed_audio((unsigned)audio_track_pid[t], (NEXUS_AudioCodec)audio_track_codec[t]);
    }
    BKNI_Sleep(1);
    g_audio_start = 1;
}

void Stop_Second_AudioDecoder(void) {
    // The flag makes a repeated call harmless: the first call clears it and later ones return here
    // until it is set again.
    if (Device_Effect_Flag == 0) return;
    Device_Effect_Flag = 0;
    if (g_video_type != 4) {
        DPRINTF_TRACE(2, "a_codec = 0x%x, a_pid = 0x%02x", (int)a_codec, a_pid);
        if (audioPlayback2 != nullptr) NEXUS_AudioPlayback_Close(audioPlayback2);
        // The handle is cleared after the close so that a later call's null test does not close it
        // twice.
        audioPlayback2 = nullptr;
    }
    if (playback2 != nullptr) player_tear_down_second_chain();
    g_second_decoder_start = 0;
    printf("************************* Device_Effect_Flag = %d************************* \n", (int)Device_Effect_Flag);
}

void Start_Second_AudioDecoder(void) {}
