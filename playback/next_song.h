// The next-song thread and its hand-over to the player.
//
// The two threads meet only through g_song_play_status. The next-song thread writes the
// hand-over values below and then stores 3 with release order; the player loads the status
// with acquire order before it reads them. Status values: 0 an item runs (player); 1 the player
// wants the next item (player, tools releasing a hold; start-up value); 2 a mode switch is under
// way (USB media mode on leaving); 3 a path is ready (next-song thread); 4 hold, the player must
// not ask for the next item (tools; the next-song thread when a preview has nothing to play).
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"

constexpr int PLAYED_LIST_MAX = 300;
constexpr const char* FILLER_VIDEO = "/mnt/vod_tolm/conti0.mpg";
constexpr const char* BOOT_VIDEO = "/mnt/vod_tolm/boot.mpg";
constexpr const char* AD_VIDEO_DIR = "/mnt/vod_tolm/cloud_ad_krpo";
// Song number of the add-song help video played on the setup's add and delete songs page.
constexpr const char* SETUP_TEST_SONG = "33101009";

extern std::atomic<char> g_song_play_status;
// Number of the item handed over last: the next-song thread raises it after its pick and before
// it publishes (status 3), so a thread that reads it before changing the play list knows an
// item that was picked without that change. Stop keys carry it (key_injection.h).
extern std::atomic<uint32_t> g_handover_item;

// Hand-over values: written by the next-song thread before it stores status 3, read by the
// player after it saw 3 (g_video_type is also rewritten by the player after a failed probe).
extern char g_play_path[256];
// 0 video, 1 filler/effect, 2 AVI/boot, 3 WMV, 4 MP3/WAV song, 5 PCM, 6 audio CD. Atomic: the
// main thread's media pages read it while the next-song thread hands an item over.
extern std::atomic<char> g_video_type;
extern char g_song_type;            // SongType in upper case; '8' filler and effect, '9' boot video
extern char g_current_vocal_type;   // 0 accompaniment on the first channel, 1 on the second
extern short g_wav_flag;            // 1 when the song file found is a "wav"
extern int g_dance_flag;            // 1 when the record's Dance byte is '1'..'8'
extern char g_mp3_name[4];          // song type 'J': the MP3 background's three characters
// 0 a list item plays; 1 the filler plays or nothing was played yet; 2 the boot video plays.
// Written by the next-song thread before it publishes, and by the end-of-stream callback.
extern std::atomic<unsigned char> first_play;
// How the running item ends (player side): 0 playing, 1 next item, 2 the same path again.
// Set by the end-of-stream callback and the player keys; reset by the player.
extern std::atomic<int> stop_flag;
// Positive while an atmosphere effect is being handed to the player; the touch-screen effect
// buttons and the effect feeder set it, the next-song thread reads and clears it.
extern std::atomic<int> Device_Effect_Flag;

// Written by the next-song thread only; the played-songs views read them. The count is raised
// (release) after the record is stored, so a reader that loads it (acquire) sees whole records.
extern SONGDATA PlayedList[PLAYED_LIST_MAX];
extern std::atomic<uint16_t> PlayedSong_Count;
extern uint8_t OriginalF9_Flag;      // F9_Flag at the start of the last pick
extern uint32_t Multi_PublicPlayNo;  // number of the public-play song last picked
// Random play: switched by the TV keys and the touch pages (main thread), read by the
// next-song thread's pick (atomic); the index is the next-song thread's.
extern std::atomic<uint8_t> F8_Flag;
extern uint32_t F8_Song_Index;

// One pass of the thread: what it does when it finds status 1.
void next_song_pass(void);
// Forgets what earlier passes left (the boot step comes again). For tests.
void next_song_reset(void);
// Makes vexo_proc_next_song return after its current pass. For tests.
extern std::atomic<bool> g_next_song_quit;

// A mode holds playback: the TV setup or its password page, the touch setup (its password pages
// and every page and tool of it), the disc, a TV USB media mode or the TV USB browser, or work
// that holds the main loop (main_held.h). The guest's playback is then not what the keys drive:
// a guest's song waits for the mode's end (an order leaves what plays alone, the mode's own item
// or the song the mode paused, and the pick hands no guest's song over while the mode lasts; the
// mode's own items still play), and a remote client's keys are answered and not carried out
// (palm_key_refusal, net/tablet/palm.h). Any thread.
bool mode_holds_playback(void);
// The same, as the words the log gives for it ("the TV setup is open", ...), or null when no mode
// holds playback. Any thread.
const char* mode_holding_playback(void);
// The pick holds a guest's song at the head of the list until the mode that holds playback ends:
// the status stays 1, nothing is handed over and the player waits. Written by the next-song
// thread (set as it holds, cleared as it hands any item over); read by any thread.
extern std::atomic<bool> g_handover_head_held;

// ---- The hand-over as the other parties use it ----
// Player, after an item ended with stop_flag 1: waits while a tool holds it (4), asks for the
// next item (1) and waits until it is ready (3). Gives up (false) once *give_up turns true.
bool handover_wait_next_item(const std::atomic<bool>* give_up = nullptr);
// A tool that prepares the next item while the running one plays on: waits until no hand-over
// is under way (0 or 4) and writes 4, so the next-song thread hands nothing over and the player,
// should the item end, waits. True when an item was running (0), false when it was held already
// (or the machine shuts down). A pick that holds a guest's song for a mode is held the same way:
// the player waits for the next item there too.
bool handover_hold_next_item(void);
// A tool that needs the player idle between items: waits for 0 or 4, writes 4 and, when an
// item ran, posts the stop key.
void handover_hold_player(void);
// Ends a hold so that the next pick plays what the tool prepared: 1 when held, else the stop key.
void handover_release_player(void);

// ---- The TV USB media mode ----
// The USB disk gone (fewer than 2 drives counted): posts the stop key to Box_IR, which the mode's
// loop reads and then sees the disk gone. At the end of a file, and when a file handed over
// cannot start. Any thread.
void usb_stop_when_no_disk(void);
