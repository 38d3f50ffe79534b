// The preview player: a second video of the touch screen (a song's preview, the skin's
// full-screen background video, an advertisement) on the second decoder chain: video decoder 1,
// playpump 1, the second playback and STC channel 1, shown in window 0 of the touch display.
// Video only: a preview never has sound.
//
// Contract:
// - A requester (touch pages, main thread) writes g_play_preview_path, g_preview_x/y,
//   g_BG_play_flag, g_proc_preview_flag (and adv_window_w/h) first, then g_vga_preview_flag:
//   1 to start (a start while one plays replaces it), 2 to stop.
// - The player thread answers while an item runs (Proc_PlayerPreview on every pass of its song
//   loop): 3 playing, 5 refused because an MP3 song holds the second chain, 0 stopped or failed
//   (a file that cannot be opened, a missing playpump 1 or second playback). Other values are
//   the requester's own and are left alone.
// - g_preview_playing: 1 while the chain plays, 2 when an advertisement reached its end (the
//   end-of-stream callback), 0 otherwise.
// - The handles of the second chain (videoDecoder1, playpump2, playback2, file2, stcChannel2,
//   videoPidChannel_preview, g_window_VGA_Preview while a preview owns it) are built and torn
//   down only under g_second_chain_mutex, by the preview player and by the MP3 songs' chain.
#pragma once
#include <atomic>
#include <mutex>

#include "playback/vexo_player_tv.h"

// The file to show; written by the requester before it sets the flag to 1.
extern char g_play_preview_path[256];
// Guards the second chain's handles. Order: a leaf below the player's own state; nothing else
// is taken while it is held.
extern std::mutex g_second_chain_mutex;

// Serves a start (1) or stop (2) request; player thread only.
void Proc_PlayerPreview(void);
// Tears the preview down at once and answers 0; main thread (the background-video setter).
// An MP3 song's chain is left alone: only the flags are reset then.
void vga_BG_video_stop_(void);
// An MP3 song with background video takes the second chain: a playing preview gives it up
// (flags 0, g_BG_play_flag 0). Player thread; the caller holds g_second_chain_mutex.
void preview_give_up_chain_locked(void);
