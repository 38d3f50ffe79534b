// Playback engine: the player and next-song threads and the objects they own.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/nexus_objects.h"

// Permanent and per-item objects of the player thread; only that thread and Cleanup use them.
extern NEXUS_VideoDecoderHandle videoDecoder;
extern NEXUS_StcChannelHandle stcChannel, stcChannel2;
extern NEXUS_FilePlayHandle file, file2;
extern NEXUS_PlaybackHandle playback, playback2;
extern NEXUS_PlaypumpHandle playpump, playpump2;
extern NEXUS_AudioDecoderHandle audioDecoder;
extern NEXUS_AudioMixerHandle audioMixer;
extern char g_video_start;
extern char g_second_decoder_start;

// Play time of the item in seconds: written by the player thread, read by the progress views.
extern std::atomic<uint32_t> g_SongPlaySec, g_SongTotalSec, g_DVD_cur_sec;
// Preview request handshake (main thread requests, player thread serves).
extern std::atomic<int> g_vga_preview_flag;

// System volume 0..100 (steps of 5), written by the volume controls.
extern uint32_t g_BBEVolume;
// 1 while filler or public-play items play, 0 once a guest orders. The next-song thread and
// the producers write it; the player and the TV texts read it.
extern std::atomic<uint8_t> F9_Flag;
// Vocal mode of the running item: 1 vocal on, 2 accompaniment, 4 guide vocal.
extern int g_audio_flag;
// Front-panel volume byte for each level g_BBEVolume / 5 (entries 0 to 20 used; 0 is mute).
extern const uint16_t BBEVolumeTable[25];
// Item paused; written by the player thread, read by the TV status marks.
extern bool g_paused_flag;

void* vexo_player_tv(void* arg);
void* vexo_proc_next_song(void* arg);
void Read_BBESetting(void);
void Read_AudioEffect_Setting(void);
// Registers the HDMI hot-plug callback of the TV output (display bring-up, main thread).
void Set_HDMI_Hotplug(void);
