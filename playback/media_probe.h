// Media probe of the player: what a file holds, in the platform's decoder numbering.
#pragma once
#include <cstdint>

#include "platform/media/nexus_media.h"

// The answer of the last probe. Written by Media_Probe and set_song_type_to_default on the
// player thread (and by the USB media mode on the main thread while no item plays); read by
// the player.
extern uint16_t v_pid, a_pid;  // stream numbers of the video stream and of the audio stream met last
extern NEXUS_VideoCodec v_codec;
extern NEXUS_AudioCodec a_codec;
extern int audio_track_pid[8], audio_track_codec[8];  // recorded audio tracks, at most 3 used
extern char audio_track_count;
extern uint16_t audio_sample_rate;  // of the audio stream met last
extern char audio_channel_count;
extern uint16_t audio_bps;
extern char g_hd_flag;  // 1 when a video stream is at least 720 lines high

// Probes a file (machine path); returns the platform transport type, 0 when the file cannot be
// opened or parsed or its type has no translation.
int Media_Probe(char* filepath);
// The values the player falls back on by g_video_type and g_song_type; empties the track table.
void set_song_type_to_default(int* type);
// Orders (stream number, codec) pairs by stream number, for qsort.
int cmp_audio_pid(const void* a, const void* b);
