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
// Kind of the item and its song-type letter: written by the next-song thread before it hands
// the item over, then read by the player.
extern char g_video_type;
extern char g_song_type;
// Preview request handshake (main thread requests, player thread serves).
extern std::atomic<int> g_vga_preview_flag;
// 1 while an effect sound is requested (main thread sets, player thread clears).
extern std::atomic<int> Device_Effect_Flag;

// System volume 0..100 (steps of 5), written by the volume controls.
extern uint32_t g_BBEVolume;
// 1 while filler or public-play items play.
extern uint8_t F9_Flag;

void* vexo_player_tv(void* arg);
void* vexo_proc_next_song(void* arg);
void Read_BBESetting(void);
void Read_AudioEffect_Setting(void);
