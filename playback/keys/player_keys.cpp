// The player thread's key handler: volume on the digital outputs, vocal and track switch,
// next, replay, pause and mute.
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/disc.h"
#include "playback/keys/player_keys.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"
#include "vexo_vga/vexo_vga.h"

// Player thread writes; the TV marks read.
bool g_muted_flag;

namespace {
constexpr unsigned char KEY_SCENE = 1, KEY_VOL_UP = 2, KEY_VOL_DOWN = 3, KEY_VOCAL = 24, KEY_STOP = 25,
                        KEY_REPLAY = 27, KEY_EJECT = 88, KEY_PAUSE = 89, KEY_MUTE = 98, KEY_PREVIEW = 122,
                        KEY_LEAVE_DISC = 127;
constexpr unsigned char CMD_VOLUME = 0x81;
constexpr int MUTE_ICON_BIT = VGA_ICON_MUTE, VOCAL_ICON_BIT = VGA_ICON_CHANNEL, PAUSE_ICON_BIT = VGA_ICON_PAUSE;
constexpr unsigned char SONG_TYPE_MP3 = 74;
constexpr unsigned FORCED_24HZ = 24000;

bool muted(NEXUS_AudioDecoderHandle d) {
    NEXUS_AudioDecoderSettings s;
    NEXUS_AudioDecoder_GetSettings(d, &s);
    return s.muted;
}

void set_muted(NEXUS_AudioDecoderHandle d, bool on) {
    NEXUS_AudioDecoderSettings s;
    NEXUS_AudioDecoder_GetSettings(d, &s);
    s.muted = on;
    NEXUS_AudioDecoder_SetSettings(d, &s);
}

// All tracks' decoders run at once; the one heard is the one not muted. Moves the sound to
// the decoder of the next track, in track order.
void next_track_decoder(void) {
    // Slot 0 is the main decoder and the open extras follow in array order; null entries are
    // skipped, so the ring has no gaps. There is room for two extras.
    NEXUS_AudioDecoderHandle ring[3] = {audioDecoder, nullptr, nullptr};
    int count = 1;
    for (NEXUS_AudioDecoderHandle extra : audioDecoder_multi)
        if (extra != nullptr) ring[count++] = extra;
    // Finds the first decoder that is not muted. The search stops at the last slot without testing
    // it, so if all three were muted, heard would be 2 and the sound would move to slot 0.
    int heard = 0;
    while (heard < count - 1 && muted(ring[heard])) heard++;
    // The old track is muted before the next is opened, so two tracks are not heard together. With
    // a single decoder both calls hit the same one and it ends unmuted.
    set_muted(ring[heard], true);
    set_muted(ring[(heard + 1) % count], false);
    DPRINTF(4, "audio_track_count = %d, NEXUS_AudioDecoder_SetSettings => %d", (int)audio_track_count, 0);
    current_track_no = (char)((current_track_no + 1) % audio_track_count);
}

void set_channel_mode(NEXUS_AudioChannelMode mode) {
    // SPDIF and HDMI get the same mode, so both digital outputs carry the same channel.
    for (NEXUS_AudioOutput output : {player_spdif_output(), player_hdmi_output()}) {
        NEXUS_AudioOutputSettings s;
        NEXUS_AudioOutput_GetSettings(output, &s);
        s.channelMode = mode;
        NEXUS_AudioOutput_SetSettings(output, &s);
    }
}

// With several tracks and running audio the key moves to another track's decoder; otherwise it
// chooses a channel of the single track. Either way g_audio_flag records the choice and the vocal
// mark is marked for redraw.
void vocal_key(void) {
    if (audio_track_count >= 2 && g_audio_start == 1) {
        // At flag 4 the decoders and the track number stay as they are; the press just sets the
        // flag to 1 or 2 from the current track, so the next press moves on.
        if (g_audio_flag != 4) next_track_decoder();
        int t = current_track_no;
        DPRINTF(3, "audio_track_pid[%d] = 0x%x, codec = 0x%x", t, audio_track_pid[t], audio_track_codec[t]);
        // The vocal type tells which track is the accompaniment: type 0 means track 0, other types
        // track 1. With type 0, landing on track 1 gives flag 1 and on track 0 flag 2.
        int accompaniment = g_current_vocal_type == 0 ? 0 : 1;
        g_audio_flag = t == accompaniment ? 2 : 1;
    } else {
        DPRINTF(3, "audio_track_count == 1");
        if ((unsigned char)g_song_type == SONG_TYPE_MP3) {
            g_audio_flag = 1;
        } else if (g_audio_flag == 1) {
            g_audio_flag = 2;
            printf("Key_Audio=====Right\n");
        } else {
            g_audio_flag = 1;
            printf("Key_Audio=====Left\n");
        }
        // Flag 2 picks the accompaniment channel, whose side depends on the vocal type. Type 0:
        // flag 2 gives left, flag 1 right. Other types: flag 2 gives right, flag 1 left. Dance
        // items and MP3 songs play in stereo whatever the flag.
        NEXUS_AudioChannelMode mode;
        if (g_dance_flag == 1 || (unsigned char)g_song_type == SONG_TYPE_MP3)
            mode = NEXUS_AudioChannelMode_eStereo;
        else if ((g_audio_flag == 2) == (g_current_vocal_type == 0))
            mode = NEXUS_AudioChannelMode_eLeft;
        else
            mode = NEXUS_AudioChannelMode_eRight;
        set_channel_mode(mode);
    }
    g_needed_show_flag |= VOCAL_ICON_BIT;
}

void set_audio_trick_rate(int rate) {
    NEXUS_AudioDecoderTrickState t;
    NEXUS_AudioDecoder_GetTrickState(audioDecoder, &t);
    t.rate = rate;
    NEXUS_AudioDecoder_SetTrickState(audioDecoder, &t);
}

// Called on resume, after the playback is set going again. It acts only if the decoder reports a
// 24 Hz stream; other rates keep their trick state.
void force_24hz_when_24hz(void) {
    NEXUS_VideoDecoderStreamInformation info{};
    NEXUS_VideoDecoder_GetStreamInformation(videoDecoder, &info);
    if (info.frameRate != NEXUS_VideoFrameRate_e24) return;
    NEXUS_VideoDecoderTrickState trick;
    NEXUS_VideoDecoder_GetTrickState(videoDecoder, &trick);
    trick.forceSourceFrameRate = FORCED_24HZ;
    NEXUS_VideoDecoder_SetTrickState(videoDecoder, &trick);
}

// Toggles pause by the kind of item: PCM items and playpump-fed ones go through Player_Pause and
// Player_Start, the rest through the playback handles, including the second chain when it runs.
void pause_key(void) {
    const bool mp3_audio = g_video_type == 4 && g_wav_flag == 0;
    if (g_video_type == 5) {
        g_paused_flag ? Player_Start() : Player_Pause();
        return;
    }
    if (g_playpump_start == 1 && !g_paused_flag) {
        Player_Pause();
        DPRINTF(3, "g_playpump_start = %d ===> Key_Pause\n", (int)g_playpump_start);
        // The return is needed: Player_Pause has just set g_paused_flag, so the next test would be
        // true and resume the item at once.
        return;
    }
    if (g_paused_flag && g_playpump_start == 1) {
        Player_Start();
    } else if (g_paused_flag) {
        if (mp3_audio) set_audio_trick_rate(NEXUS_NORMAL_DECODE_RATE);
        if (playback != nullptr) NEXUS_Playback_Play(playback);
        force_24hz_when_24hz();
        if (g_second_decoder_start == 1 && playback2 != nullptr) NEXUS_Playback_Play(playback2);
        // On this route nothing else sets the flag, so it is changed here; the fed and PCM routes
        // set it inside the player controls.
        g_paused_flag = false;
    } else {
        if (mp3_audio) set_audio_trick_rate(0);
        if (playback != nullptr) NEXUS_Playback_Pause(playback);
        if (g_second_decoder_start == 1 && playback2 != nullptr) NEXUS_Playback_Pause(playback2);
        g_paused_flag = true;
    }
    g_needed_show_flag |= PAUSE_ICON_BIT;
    DPRINTF(3, "Key_Pause, g_paused_flag = %d", (int)g_paused_flag);
}

void mute_key(void) {
    g_muted_flag = !g_muted_flag;
    // g_BBEVolume is left unchanged while muted, so unmuting finds the old level again: 50 picks
    // entry 50 / 5 = 10. Muting sends entry 0.
    vexo_pic_pair(CMD_VOLUME, g_muted_flag ? BBEVolumeTable[0] : BBEVolumeTable[g_BBEVolume / 5]);
    g_needed_show_flag |= MUTE_ICON_BIT;
    player_set_digital_volume(g_muted_flag);
}

void volume_key(void) {
    // Either volume key ends a mute, on the digital outputs and in the flag. The direction of the
    // key is not looked at here.
    player_set_digital_volume(false);
    g_muted_flag = false;
    if (cur_vol_cntl_scr == 0) VGA_proc_KARAOKE_Audio(0, 3);
}

bool dropped(unsigned char key) {
    // In scene mode only the volume and mute keys pass; while a score is shown no key does. The
    // preview and scene keys are handled before this test, so it does not hold them back.
    if (g_SceneMode > 0 && key != KEY_VOL_UP && key != KEY_VOL_DOWN && key != KEY_MUTE) return true;
    return g_show_score == 1;
}

// The handler turns the leave keys into 127 and the eject keys into 88 in the posted key, so
// what it left there decides.
void disc_mode_key(unsigned char key) {
    Proc_DVDModeIR(key);
    const unsigned char left = g_ir_key_received;
    if (left == KEY_EJECT || left == KEY_LEAVE_DISC) stop_flag = 1;
    // The eject key stays posted for the tear-down, which ejects the disc.
    if (left != KEY_EJECT) ir_key_taken(left);
}

// A key named for another item (posted for one that has ended) is dropped. The stop key keeps
// its own rule below; the volume and mute keys act on whatever plays.
bool meant_for_another_item(unsigned char key) {
    if (key == KEY_STOP || key == KEY_VOL_UP || key == KEY_VOL_DOWN || key == KEY_MUTE) return false;
    const uint32_t meant = ir_key_item(key);
    // Item 0 means the key names no item, so it is accepted for whatever plays now.
    if (meant == 0 || meant == g_player_item.no) return false;
    DPRINTF(1, "key 0x%02x for item %u dropped, item %u plays", key, (unsigned)meant, (unsigned)g_player_item.no);
    return true;
}
}  // namespace

// Handles one posted key, copied once at the start. The order of the tests decides: stale keys go
// first, then preview, then disc mode, which takes over the remaining keys, then scene, and last
// the ordinary keys.
void Proc_PlayerIR(void) {
    const unsigned char key = g_ir_key_received;
    DPRINTF(3, "g_ir_key_received = 0x%02x *********************************", key);
    if (meant_for_another_item(key)) {
        ir_key_taken(key);
        return;
    }
    if (key == KEY_PREVIEW) {
        Change_PreviewSong();
        ir_key_taken(key);
        return;
    }
    // Disc mode with USB mode also on does not come here; its keys are handled like those of a
    // song.
    if (g_DVD_Mode == 1 && g_USB_Mode == 0) {
        disc_mode_key(key);
        return;
    }
    if (key == KEY_SCENE) {
        printf("************************* g_SceneMode = %d ************************* \n", (int)g_SceneMode);
        stop_flag = 2;
        ir_key_taken(key);
        return;
    }
    if (!dropped(key)) {
        switch (key) {
        case KEY_VOL_UP:
        case KEY_VOL_DOWN: volume_key(); break;
        case KEY_VOCAL: vocal_key(); break;
        // Unlike the general test above, a stop key naming item 0 is not let through: its item
        // must equal the one playing.
        case KEY_STOP:
            // Posted for an item that has ended (an order while the filler ran out): never for
            // this one, which may be the song just ordered.
            if (ir_key_item(KEY_STOP) != g_player_item.no) {
                DPRINTF_TRACE(2, "stop key for item %u dropped, item %u plays", (unsigned)ir_key_item(KEY_STOP),
                              (unsigned)g_player_item.no);
                break;
            }
            printf("************************* Key_Stop = %d ************************* \n", (int)key);
            stop_flag = 1;
            break;
        case KEY_REPLAY: stop_flag = 2; break;
        case KEY_PAUSE: pause_key(); break;
        case KEY_MUTE: mute_key(); break;
        default: break;
        }
    }
    // Reached by dropped and unknown keys too, so a key without effect does not stay posted and
    // come round again.
    ir_key_taken(key);
}
