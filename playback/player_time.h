// Play time of the running item and the touch-screen background capture (player thread).
#pragma once
#include <cstdint>

// Step 9 of a song-loop pass: the file-playback time, the audio-CD clock or the disc time.
void player_update_play_time(void);
// How long the pass may wait before the play time it counts changes: until just past the next
// whole second of a video file's time, PLAYER_WATCH_MS while it is held (paused, or fed by the
// pass itself), PLAYER_IDLE_MS while it cannot tell (no first picture yet, a sound-only file).
unsigned player_play_time_due_ms(void);
// The disc clock: sec as "%02d:%02d:%02d" on its translucent box at the TV's top right
// (player thread; the disc mode's time key).
void player_draw_disc_clock(uint32_t sec);
// Erases the disc mode's tip at (100, 200) now up, by its kind JOBFlag1 (1 volume or audio,
// 2 subtitle language, 3 repeat mode); the tip job's variables stay as they are.
void player_erase_disc_tip(void);
// Captures the background video's picture into the work surface g_BG_save_flag asks for.
void player_capture_background(void);
