// Building the platform chain of one item: the source, the PCM channel, the decoders and the
// mixer, then the file playback or the disc playpump.
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/removable_medium.h"
#include "platform/host/plat_fs.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/player.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The order is fixed by g_SceneMode: scene 1 plays entry 0, scene 5 entry 4.
const char* const SCENE_AUDIO[5] = {
    "/mnt/vod_tolm/scene_audio/meeting.mp3",    "/mnt/vod_tolm/scene_audio/station.mp3",
    "/mnt/vod_tolm/scene_audio/road.mp3",       "/mnt/vod_tolm/scene_audio/restaurant.mp3",
    "/mnt/vod_tolm/scene_audio/construction_site.mp3",
};
}  // namespace

// Null for 0, negative and too large modes; player_build_chain takes null to mean that the item is
// no scene.
const char* scene_audio_path(int mode) { return mode >= 1 && mode <= 5 ? SCENE_AUDIO[mode - 1] : nullptr; }

namespace {
// FIFO sizes in bytes: at 44.1 kHz, 16-bit stereo (176400 bytes a second) 65536 holds about 0.37 s
// and 524288 about 3 s.
constexpr size_t PCM_FIFO = 65536;
constexpr size_t EFFECT_FIFO = 524288;

// Player thread only: the rotating index into the MP3 background list, and the start
// settings of the PCM channel (a WAV song starts it after the mixer is built).
short g_mp3bg_index;
NEXUS_AudioPlaybackStartSettings g_pcm_start;

// The comparison is case-sensitive, and the length test comes first so that n - t cannot wrap on a
// short path.
bool ends_with(const char* path, const char* tail) {
    size_t n = strlen(path), t = strlen(tail);
    return n >= t && memcmp(path + n - t, tail, t) == 0;
}

void log_chain_state(void) {
    DPRINTF_EACH(3,
                 "g_wav_flag = %d, audio_track_count = %d, g_DVD_Mode = %d, CD_Flag = %d, copy_disc_flag = %d "
                 "*************************",
                 (int)g_wav_flag, (int)audio_track_count, (int)g_DVD_Mode, CD_Flag, copy_disc_flag);
}

// The background video of an MP3 song: its own, the next of the list, or the filler.
constexpr size_t BG_PATH = 300;  // the background directory, "/", a name and ".m2v"
void mp3_background(char (&path)[BG_PATH]) {
    const size_t size = sizeof path;
    snprintf(path, size, "%s/%s.m2v", g_mp3bg_path, g_mp3_name);
    // A song with its own video leaves the rotating index alone, so the list goes on where it
    // stood.
    if (plat_exists(path)) return;
    if (g_mp3bg_count <= 0) {
        snprintf(path, size, "%s", FILLER_VIDEO);
        return;
    }
    // The list may be shorter than when the index was set: index 4 with 3 entries left starts
    // again at 0.
    if (g_mp3bg_index >= g_mp3bg_count) g_mp3bg_index = 0;
    // At most the first three characters of the list entry form the file name.
    snprintf(path, size, "%s/%.3s.m2v", g_mp3bg_path, g_mp3_save_name[g_mp3bg_index]);
    g_mp3bg_index = (short)((g_mp3bg_index + 1) % g_mp3bg_count);
}

// An MP3 song with a WAV of the same name beside it plays the WAV.
void mp3_or_wav(void) {
    if (!ends_with(g_play_path, "mp3")) return;
    char wav[sizeof g_play_path];
    snprintf(wav, sizeof wav, "%s", g_play_path);
    // Both endings have three letters, so the path keeps its length and its terminator: "a.mp3"
    // becomes "a.wav".
    memcpy(wav + strlen(wav) - 3, "wav", 3);
    if (plat_exists(wav)) {
        // g_play_path itself is switched, because build_pcm_channel and the PCM feeder open and
        // check that path; g_wav_flag then makes player_build_chain treat the item as a WAV song.
        snprintf(g_play_path, sizeof g_play_path, "%s", wav);
        g_wav_flag = 1;
    } else {
        g_play_mp3_flag = 1;
    }
}

void probe_item(void) {
    g_SongTotalSec = 0;
    g_DVD_cur_sec = 0;
    g_SongPlaySec = 0;
    transportType = Media_Probe(g_play_path);
    DPRINTF_EACH(3, "a_pid = 0x%02x, v_pid = 0x%02x\n", a_pid, v_pid);
    // An MPEG-1 program stream needs both an audio and a video PID to count as recognised; for the
    // other types one of the two is enough.
    bool nothing = transportType == 0 || (a_pid == 0 && v_pid == 0) ||
                   (transportType == NEXUS_TransportType_eMpeg1Ps && (a_pid == 0 || v_pid == 0));
    if (!nothing) return;
    // The probe found too little, so the item gets defaults by container. set_song_type_to_default
    // receives transportType by address, and choose_source tests that variable only afterwards.
    if (transportType == NEXUS_TransportType_eAsf) {
        g_video_type = 3;
    } else if (transportType == NEXUS_TransportType_eAvi) {
        g_video_type = 2;
    } else {
        g_song_type = transportType == NEXUS_TransportType_eMpeg1Ps ? '1' : '3';
        g_video_type = 0;
    }
    set_song_type_to_default(&transportType);
}

void open_boot_window(void) {
    // Stays open until playend_callback closes it at the end of the boot video.
    g_window_VGA_Preview = NEXUS_VideoWindow_Open(g_display_VGA, 0);
    NEXUS_VideoWindowSettings ws;
    NEXUS_VideoWindow_GetSettings(g_window_VGA_Preview, &ws);
    ws.position = NEXUS_Rect{0, 0, 1280, 720};
    ws.visible = true;
    ws.zorder = 3;
    ws.alpha = 255;
    ws.autoMaster = false;
    NEXUS_Error rc = NEXUS_VideoWindow_SetSettings(g_window_VGA_Preview, &ws);
    DPRINTF_EACH(3, "rc = %d, windowSettings.zorder = %d", (int)rc, (int)ws.zorder);
    NEXUS_VideoWindow_AddInput(g_window_VGA_Preview, NEXUS_VideoDecoder_GetConnector(videoDecoder));
    vga_3th_surface_fill(&g_surface_VGA, Rect{0, 0, 1280, 720}, 0);
}

// The source of the item: background video, scene sound or the item's own file.
void choose_source(PlayerItem& it) {
    char path[BG_PATH];
    if (it.mp3_song) {
        // For an MP3 song, file and the probed PIDs belong to the background video, while
        // g_play_path keeps naming the song, or its WAV after mp3_or_wav.
        mp3_background(path);
        transportType = Media_Probe(path);
        file = NEXUS_FilePlay_OpenPosix(path, nullptr);
        mp3_or_wav();
    } else if (it.scene) {
        const char* scene = scene_audio_path(it.start_scene);
        snprintf(path, sizeof path, "%s", scene != nullptr ? scene : "");
        transportType = Media_Probe(path);
        file = NEXUS_FilePlay_OpenPosix(path, nullptr);
    } else if (!it.disc_item && !it.pcm_item) {
        probe_item();
        // MP4 and MKV carry their index inside the media file, so the same path is passed as data
        // and as index.
        bool indexed = transportType == NEXUS_TransportType_eMp4 || transportType == NEXUS_TransportType_eMkv;
        file = NEXUS_FilePlay_OpenPosix(g_play_path, indexed ? g_play_path : nullptr);
        DPRINTF_EACH(3, "g_play_path = %s\n", g_play_path);
        if (first_play == 2 && file != nullptr) open_boot_window();
    }
}

// Raw PCM of a PCM item or a WAV song through audio playback channel 0.
PlayerChainResult build_pcm_channel(const PlayerItem& it) {
    // CD audio is 44.1 kHz stereo by its standard, so disc mode needs no probe; other sources have
    // rate and channels probed from the file.
    if (g_DVD_Mode == 1 && g_USB_Mode == 0) {
        audio_sample_rate = 44100;
        audio_channel_count = 2;
    } else {
        g_SongTotalSec = 0;
        g_DVD_cur_sec = 0;
        g_SongPlaySec = 0;
        // For a WAV song these still describe the background video. Probing the WAV overwrites
        // them, so they are put back afterwards, or the video would be opened with the wrong PID
        // and codec.
        uint16_t keep_v = v_pid, keep_a = a_pid;
        NEXUS_VideoCodec keep_vc = v_codec;
        NEXUS_AudioCodec keep_ac = a_codec;
        Media_Probe(g_play_path);
        if (it.wav_song) {
            v_pid = keep_v;
            a_pid = keep_a;
            v_codec = keep_vc;
            a_codec = keep_ac;
            DPRINTF_EACH(3, " a_pid = %d, v_pid = %d, g_play_path = %s ======================== ", a_pid, v_pid,
                         g_play_path);
        }
        if (file_wav != nullptr) fclose(file_wav);
        file_wav = plat_fopen(g_play_path, "rb");
        // A failed open does not stop the build: the channel is still opened, and the feeder then
        // gets no bytes and takes its end-of-data path.
        if (file_wav == nullptr) DPRINTF_MEDIUM_READ(g_play_path, "can't open file '%s'", g_play_path);
    }
    DPRINTF_EACH(3, "CD_Flag = %d, g_USB_Mode = %d, audio_sample_rate = %d, audio_channel_count = %d", CD_Flag,
                 g_USB_Mode.load(), (int)audio_sample_rate, (int)audio_channel_count);

    NEXUS_AudioPlaybackOpenSettings open;
    NEXUS_AudioPlayback_GetDefaultOpenSettings(&open);
    open.fifoSize = PCM_FIFO;
    audioPlayback = NEXUS_AudioPlayback_Open(0, &open);
    if (audioPlayback == nullptr) {
        fprintf(stderr, "Unable to open audio playback\n");
        return CHAIN_END;
    }
    NEXUS_AudioPlayback_GetDefaultStartSettings(&g_pcm_start);
    g_pcm_start.sampleRate = audio_sample_rate;
    g_pcm_start.bitsPerSample = audio_bps;
    // WAV stores 8-bit samples unsigned and wider ones signed.
    g_pcm_start.signedData = audio_bps != 8;
    g_pcm_start.stereo = audio_channel_count >= 2;
    g_pcm_start.timebase = NEXUS_Timebase_e0;
    g_pcm_start.startThreshold = 0;
    // The event to set travels as the context: a callback parameter is only an int.
    g_pcm_start.dataCallback = NEXUS_CallbackDesc{data_callback, event, 0};
    // A PCM item goes straight to the outputs and starts now. A WAV song has to pass through the
    // mixer, which does not exist yet, so player_build_chain starts it later with the same
    // g_pcm_start.
    if (!it.wav_song) {
        player_outputs_add(NEXUS_AudioPlayback_GetConnector(audioPlayback));
        NEXUS_AudioPlayback_Start(audioPlayback, &g_pcm_start);
        BKNI_Sleep(1);
        player_vocal_reset_sequence();
    }
    DPRINTF_EACH(3, "PLAY WAV");
    if (file_wav != nullptr) rewind(file_wav);
    // The feeder derives the play time from this count: 1764000 bytes at 44100 Hz stereo are
    // 1764000 / 44100 / 2 / 2 = 10 s. A remainder from the last item would shift the clock.
    WAV_total_read_size = 0;
    return CHAIN_READY;
}

void open_audio_decoders(const PlayerItem& it) {
    // A WAV song opens no decoder unless it is a disc item; a disc item without USB mode takes
    // this branch even with one track, where the loop opens nothing more.
    bool several = (!it.wav_song && audio_track_count >= 2) || (it.disc_item && g_USB_Mode == 0);
    if (several) {
        audioDecoder = NEXUS_AudioDecoder_Open(0, nullptr);
        // Decoder i goes into slot i - 1. Three tracks fill both slots; with five the loop still
        // stops at 2, the size of the array.
        for (int i = 1; i < audio_track_count && i <= 2; i++) {
            audioDecoder_multi[i - 1] = NEXUS_AudioDecoder_Open((unsigned)i, nullptr);
            DPRINTF_EACH(4, "audio_track_count = %d, NEXUS_AudioDecoder_Open => %d", (int)audio_track_count,
                         audioDecoder_multi[i - 1] != nullptr ? 0 : -1);
        }
    } else if (!it.wav_song) {
        audioDecoder = NEXUS_AudioDecoder_Open(0, nullptr);
    }
}

void build_mixer(const PlayerItem& it) {
    audioMixer = NEXUS_AudioMixer_Open(nullptr);
    // Channel 0 takes the place of the main decoder as the mixer's first input, so it must already
    // be open here.
    if (it.wav_song)
        NEXUS_AudioMixer_AddInput(audioMixer, NEXUS_AudioPlayback_GetConnector(audioPlayback));
    else
        NEXUS_AudioMixer_AddInput(audioMixer,
                                  NEXUS_AudioDecoder_GetConnector(audioDecoder, NEXUS_AudioDecoderConnectorType_eStereo));
    for (NEXUS_AudioDecoderHandle extra : audioDecoder_multi) {
        if (extra == nullptr) continue;
        NEXUS_Error rc = NEXUS_AudioMixer_AddInput(
            audioMixer, NEXUS_AudioDecoder_GetConnector(extra, NEXUS_AudioDecoderConnectorType_eStereo));
        DPRINTF_EACH(4, "audio_track_count = %d, NEXUS_AudioMixer_AddInput => %d", (int)audio_track_count, (int)rc);
    }
    // Null when the item has no effect channel, as with g_video_type 4.
    if (audioPlayback2 != nullptr) NEXUS_AudioMixer_AddInput(audioMixer, NEXUS_AudioPlayback_GetConnector(audioPlayback2));
    player_outputs_add(NEXUS_AudioMixer_GetConnector(audioMixer));
}
}  // namespace

// Classifies the item, picks its source, then builds from the source towards the outputs: PCM
// channel, decoders, mixer, playpump and feed. An early CHAIN_SKIP or CHAIN_END leaves what is
// already open in the globals for the tear-down.
PlayerChainResult player_build_chain(void) {
    PlayerItem& it = g_player_item;
    it.no = g_handover_item.load();
    // Must come before start_scene is overwritten, as it still holds the previous item's scene.
    it.old_scene = it.start_scene;
    // Read once: the scene pages may end the scene while the item is built, and the item stays
    // what it was made for until the player's restart key comes.
    it.start_scene = g_SceneMode.load();
    DPRINTF_EACH(1, "g_play_path = %s, old_SceneMode = %d, g_video_type = %d", g_play_path, (int)it.old_scene,
                 (int)g_video_type);
    transportType = 0;
    g_audio_start = g_video_start = g_playpump_start = g_second_decoder_start = 0;
    it.scene = scene_audio_path(it.start_scene) != nullptr;
    if (!it.scene) g_play_mp3_flag = 0;
    // The kinds exclude one another by this order: each later flag requires the earlier ones to be
    // false. Type 6 counts as PCM here because it is turned into 5 only further down.
    it.mp3_song = g_video_type == 4 && g_USB_Mode == 0 && it.start_scene == 0;
    it.pcm_item = !it.mp3_song && !it.scene && (g_video_type == 5 || g_video_type == 6);
    it.disc_item = !it.mp3_song && !it.scene && !it.pcm_item &&
                   (copy_disc_flag != 0 || (g_DVD_Mode == 1 && g_USB_Mode == 0));

    choose_source(it);
    // Evaluated after choose_source, since mp3_or_wav may have just set g_wav_flag.
    it.wav_song = !it.pcm_item && !it.scene && g_wav_flag == 1;
    // Disc and PCM items open no file in choose_source, so a null handle means failure only for
    // the others.
    if (!it.disc_item && !it.pcm_item) {
        DPRINTF_EACH(3, "g_playpump_start = %d\n", (int)g_playpump_start);
        if (file == nullptr) {
            fprintf(stderr, "can't open file:%s\n", g_play_path);
            return CHAIN_SKIP;
        }
    }
    if (it.disc_item) {
        // The disc's own times from its start: nothing of the item before it.
        g_SongTotalSec = 0;
        g_DVD_cur_sec = 0;
        g_SongPlaySec = 0;
    }
    // Other discs keep the 0 set above, as choose_source does not touch transportType for a disc
    // item.
    if (it.disc_item && CD_Flag == 2) transportType = Media_Probe(g_play_path);
    // Type 6 is played as type 5 with the time display on. The 16 bits have to be set before
    // build_pcm_channel copies audio_bps into the start settings.
    if (g_video_type == 6) {
        g_DVD_Show_Time = 1;
        g_video_type = 5;
        audio_bps = 16;
    }
    if ((it.pcm_item || it.wav_song) && !it.scene) {
        PlayerChainResult pcm = build_pcm_channel(it);
        if (pcm != CHAIN_READY) return pcm;
    }
    if (it.pcm_item) return CHAIN_READY;

    log_chain_state();
    open_audio_decoders(it);
    log_chain_state();
    // Channel 1 carries the effect sounds and is opened before build_mixer, which adds it as an
    // input only if it exists.
    if (g_video_type != 4) {
        NEXUS_AudioPlaybackOpenSettings open;
        NEXUS_AudioPlayback_GetDefaultOpenSettings(&open);
        open.fifoSize = EFFECT_FIFO;
        audioPlayback2 = NEXUS_AudioPlayback_Open(1, &open);
    }
    build_mixer(it);
    // The mixer now leads to the outputs, so the channel prepared in build_pcm_channel can start.
    if (it.wav_song) {
        BKNI_Sleep(1);
        NEXUS_AudioPlayback_Start(audioPlayback, &g_pcm_start);
        BKNI_Sleep(1);
        player_vocal_reset_sequence();
    }
    log_chain_state();
    DPRINTF_EACH(3, "************************************************** errCode = %d\n", 0);
    playpump = NEXUS_Playpump_Open(0, nullptr);
    if (playpump == nullptr) {
        // The platform is out of playpumps: this item cannot play, the machine goes on.
        DPRINTF(2, "playpump");
        return CHAIN_SKIP;
    }
    // Only a disc item with g_USB_Mode 0 is fed by the disc feeder; the rest use file playback on
    // this playpump.
    if (!it.disc_item || g_USB_Mode != 0) return player_build_file_chain(it);
    return player_build_disc_chain();
}
