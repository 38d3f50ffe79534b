// Inside the player thread: the item being played and the steps of one item (chain build,
// item run, tear-down), shared by the files of the player.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/media/nexus_media.h"

// What the chain build found out about the item; player thread only.
struct PlayerItem {
    signed char start_scene = 0;  // g_SceneMode when the item started
    signed char old_scene = 0;    // g_SceneMode of the previous item
    bool scene = false;           // a scene sound plays instead of the item
    bool mp3_song = false;        // MP3 song with its background video
    bool pcm_item = false;        // g_video_type 5: raw PCM through channel 0, no decoders
    bool wav_song = false;        // an MP3 song's WAV through channel 0 and the mixer
    bool disc_item = false;       // fed through the playpump by the disc feeder
    uint32_t no = 0;              // g_handover_item of the item: the stop keys meant for it
};
extern PlayerItem g_player_item;

enum PlayerChainResult {
    CHAIN_READY,  // the item runs
    CHAIN_SKIP,   // the item cannot be played: tear down what was built and go on
    CHAIN_END,    // the PCM channel cannot be opened: the player ends
};

// One-time start of the thread (permanent objects, outputs, wait for the first item).
void player_thread_start(void);
// Builds the platform chain of the item handed over.
PlayerChainResult player_build_chain(void);
// The feed of the item once the decoders and the mixer stand: file playback or disc playpump.
PlayerChainResult player_build_file_chain(const PlayerItem& it);
PlayerChainResult player_build_disc_chain(void);
// Opens the playpump's PID channel of an audio stream and starts audio decoder 0 on it.
void player_start_fed_audio(unsigned pid, NEXUS_AudioCodec codec);
// Item start, song loop and item end.
void player_run_item(void);
// The play-log step of an item's end: a list song played past half its length is counted.
void player_log_play(void);
// Tears the chain down in its fixed order.
void player_tear_down(void);
// Sets the HDMI and S/PDIF output volume for g_BBEVolume, muted or not.
void player_set_digital_volume(bool muted = false);
// The 0x9C, 300 ms, 0x9A, 2 ms sequence of the sound processor.
void player_vocal_reset_sequence(void);

// Closes the second chain's audio PID channel, playback, file, playpump 1 and STC channel 1.
void player_tear_down_second_chain(void);
// Stops and closes the second chain's playback, its file and playpump 1 (MP3 songs, previews).
void player_close_second_playback(void);
// A playback's PID channel on the probed video stream (v_pid, v_codec), bound to a decoder.
NEXUS_PidChannelHandle player_open_video_pid(NEXUS_PlaybackHandle pb, NEXUS_VideoDecoderHandle decoder);
// STC channel 1 of the second chain: timebase 1, automatic mode.
NEXUS_StcChannelHandle player_open_second_stc(void);
// Reads a playback's settings and points them at a playpump, the file's transport and a clock.
void player_playback_feed(NEXUS_PlaybackHandle pb, NEXUS_PlaypumpHandle pump, NEXUS_StcChannelHandle stc,
                          NEXUS_PlaybackSettings* settings);
// The audio outputs of the board: I2S (towards the sound processor), HDMI and S/PDIF.
NEXUS_AudioOutput player_i2s_output(void);
NEXUS_AudioOutput player_hdmi_output(void);
NEXUS_AudioOutput player_spdif_output(void);
// Connects an input to the I2S, S/PDIF and HDMI outputs.
void player_outputs_add(NEXUS_AudioInput input);
// Removes all inputs of the S/PDIF output, of the HDMI output (only while it is attached) and
// of the I2S output.
void player_outputs_remove_all(void);
// Start settings of the file playback of scene sounds (automatic bit rate).
const NEXUS_PlaybackStartSettings* player_scene_start_settings(void);
// Notes the thread's start for the uptime log lines; the uptime log line.
void player_note_boot_time(void);
void player_log_uptime(void);

// ---- Shutdown ----
extern std::atomic<bool> g_player_quit;
extern std::atomic<bool> g_player_running;
