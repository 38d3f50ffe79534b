// Playback engine: the player and next-song threads and the objects they own.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/host/bkni.h"
#include "platform/nexus_objects.h"

// ---- Objects of the player thread; only that thread (and Cleanup at shutdown) uses them ----
// Permanent: opened once when the thread starts.
extern NEXUS_VideoDecoderHandle videoDecoder;
extern NEXUS_StcChannelHandle stcChannel;
// Set by the platform's callbacks of the main chain and the PCM channel, and of the effect
// channel; the feeders wait on them.
extern BKNI_EventHandle event, event_effect;
// Per item.
extern NEXUS_StcChannelHandle stcChannel2;
extern NEXUS_FilePlayHandle file, file2;
extern NEXUS_PlaybackHandle playback, playback2;
extern NEXUS_PlaypumpHandle playpump, playpump2;
extern NEXUS_PidChannelHandle videoPidChannel, audioPidChannel;
extern NEXUS_AudioDecoderHandle audioDecoder;
extern NEXUS_AudioDecoderHandle audioDecoder_multi[2];  // second and third audio track
extern NEXUS_PidChannelHandle audioPidChannel_multi[2];
extern NEXUS_AudioDecoderStartSettings audioProgram, audioProgram_multi[2];
extern NEXUS_VideoDecoderStartSettings videoProgram;
extern NEXUS_AudioMixerHandle audioMixer;
extern NEXUS_AudioPlaybackHandle audioPlayback;   // channel 0: raw PCM of WAV items and audio CDs
extern NEXUS_AudioPlaybackHandle audioPlayback2;  // channel 1: the atmosphere effect sound
extern FILE* file_wav;       // PCM source
extern FILE* file_vob;       // disc item read from a file
extern FILE* g_file_effect;  // effect sound
extern int transportType;
extern char g_video_start, g_audio_start, g_playpump_start;
// The second (background video) decoder runs; an MP3 song plays its MP3 (no WAV beside it).
// The player thread writes them, the touch pages and the shutdown read them: atomics.
extern std::atomic<char> g_second_decoder_start;
extern std::atomic<int> g_play_mp3_flag;
extern uint32_t read_byte;   // disc bytes fed since the item's start
// The touch screen's preview window (also the boot video's full-screen window, closed by the
// end-of-stream callback), and the preview chain's video decoder 1 with its PID channel.
extern NEXUS_VideoWindowHandle g_window_VGA_Preview;
extern NEXUS_VideoDecoderHandle videoDecoder1;
extern NEXUS_PidChannelHandle videoPidChannel_preview;

// ---- Written by the platform's callback thread, read by the player ----
extern std::atomic<int32_t> g_first_pts;      // 45 kHz; -1 until the first picture
extern std::atomic<uint32_t> g_show_score;    // the score is due after the item
extern std::atomic<int> g_preview_playing;    // 2: an advertisement of the preview chain ended
extern std::atomic<uint8_t> hdmi_in_use;      // the HDMI output is on the TV display
// PCM bytes fed since the item's start (player thread).
extern uint32_t WAV_total_read_size;
// Effect sound requested by the touch-screen effect buttons (main thread writes it before it
// sets Device_Effect_Flag; the effect feeder reads it after).
extern char g_file_effect_path[256];

// Play time of the item in seconds: written by the player thread, read by the progress views.
extern std::atomic<uint32_t> g_SongPlaySec, g_SongTotalSec, g_DVD_cur_sec;
extern uint32_t g_DVD_prev_sec;  // player thread
// Preview request handshake (main thread requests, player thread serves).
extern std::atomic<int> g_vga_preview_flag;
// Background video of the preview chain is playing (preview player, player thread).
extern std::atomic<int> g_BG_play_flag;

// System volume 0..100 (steps of 5), written by the volume controls.
extern std::atomic<uint32_t> g_BBEVolume;  // atomic: the main thread and the player write it
// 1 while filler or public-play items play, 0 once a guest orders. The next-song thread and
// the producers write it; the player and the TV texts read it.
extern std::atomic<uint8_t> F9_Flag;
// Vocal mode of the running item: 1 vocal on, 2 accompaniment, 4 guide vocal.
extern std::atomic<int> g_audio_flag;  // atomic: see its definition
// Selected audio track of a several-track item (player thread, vocal key).
extern char current_track_no;
// Front-panel volume byte for each level g_BBEVolume / 5 (entries 0 to 20 used; 0 is mute).
extern const uint16_t BBEVolumeTable[25];
// HDMI and S/PDIF output volume for each level g_BBEVolume / 5.
extern const int16_t g_digital_volume_table[21];
// Item paused: written by the player thread and the pause keys, read by the TV status marks and
// the touch pages. Atomic.
extern std::atomic<bool> g_paused_flag;
// Greater than 0 while a scene sound (1 to 5) plays instead of songs. Main thread writes it (the
// scene pages); any thread reads it, once per decision: the player keeps the scene of each item.
extern std::atomic<signed char> g_SceneMode;
// The sound file of scene mode 1 to 5 (meeting, station, road, restaurant, construction site);
// null for any other mode.
const char* scene_audio_path(int mode);
// 0 while an item runs, 1 from its end until the next one runs (player writes, keys read).
extern std::atomic<char> song_restart;
// Set at each item start so that the 3-D skin redraws its now-playing strip (main clears it).
extern std::atomic<char> g_update_playsong_flag;
// Microphone time of the song, reset at each item start.
extern uint32_t MICTotalTime;
// 254 or 255: capture the background video's picture into work surface 0 or 3 (touch pages
// request, the player serves and writes 1).
extern std::atomic<int> g_BG_save_flag;
// Items played since start-up (player thread, for the uptime log).
extern uint32_t play_count;

void* vexo_player_tv(void* arg);
// The shutdown asks the player to stop touching its objects and waits (at most timeout_ms of
// real time) until the player thread has torn its item down and returned; true when it has
// (or when no player runs). player_reset_for_test lets a player start again (tests).
bool player_quiesce(unsigned timeout_ms);
void player_reset_for_test(void);
void* vexo_proc_next_song(void* arg);
// The player's body: returns only when the player must end (see playback/player.h).
int play(void);
void Read_BBESetting(void);
void Read_AudioEffect_Setting(void);
// 1 while the BBE page or the microphone-effect page is shown (main thread writes; the banners
// and the song-start hook read).
extern std::atomic<uint8_t> Show_BBE_SetupMenu_Flag, Show_AudioEffect_SetupMenu_Flag;
// Registers the HDMI hot-plug callback of the TV output (display bring-up, main thread).
void Set_HDMI_Hotplug(void);

// ---- Platform callbacks (platform's callback thread) ----
void first_pts(void* context, int param);
void play_callback(void* context, int param);
void data_callback(void* context, int param);
void playend_callback(void* context, int param);
void playend_callback3(void* context, int param);
void hotplug_callback(void* context, int param);

// ---- Feeders and play time (song loop, player thread) ----
void FillDataForPlaypump(void);
void FillDataForAudioPlayback(void);
void FillDataForAudioPlayback_Second(void);
void Get_Current_PlayTime(void);
void DVDCheck_Job(void);

// ---- Player keys, score and preview (player thread) ----
void Proc_PlayerIR(void);
void Proc_PlayerPreview(void);
void CalculateScore(void);
// Probes path again and restarts audio decoder 0 when its stream changed (disc mode).
void Player_Check_AudioCodec(char* path);
// Flushes the running feed after a seek (disc mode).
void Player_Flush(void);
