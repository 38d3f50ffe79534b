// Play time of the running item and the touch-screen background capture (player thread).
#pragma once

// Step 9 of a song-loop pass: the file-playback time, the audio-CD clock or the disc time.
void player_update_play_time(void);
// Captures the background video's picture into the work surface g_BG_save_flag asks for.
void player_capture_background(void);
