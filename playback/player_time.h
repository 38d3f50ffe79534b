// Play time of the running item and the touch-screen background capture (player thread).
#pragma once
#include <cstdint>

// Step 9 of a song-loop pass: the file-playback time, the audio-CD clock or the disc time.
void player_update_play_time(void);
// The disc clock: sec as "%02d:%02d:%02d" on its translucent box at the TV's top right
// (player thread; the disc mode's time key).
void player_draw_disc_clock(uint32_t sec);
// Erases the disc mode's tip at (100, 200) now up, by its kind JOBFlag1 (1 volume or audio,
// 2 subtitle language, 3 repeat mode); the tip job's variables stay as they are.
void player_erase_disc_tip(void);
// Captures the background video's picture into the work surface g_BG_save_flag asks for.
void player_capture_background(void);
