// The disc playback mode's pieces shared by its entry, its key handler and its entry boxes.
// DVD_Mode_Entry runs on the main thread while the player is paused or held; everything else
// runs on the player thread inside Proc_DVDModeIR, one key at a time. No lock: the entry has
// finished its set-up before it sets g_DVD_Mode and hands the disc to the player.
#pragma once
#include <cstdint>

// ---- The entry boxes (player thread; the leave keys close them) ----
extern char input_time;            // 0 no box, 1 time box, 2 chapter box
extern char input_step;            // cursor: time 0,1 3,4 6,7; chapter 0,1,2
extern unsigned char input_hour;   // 0-99
extern unsigned char input_minute; // 0-59
extern unsigned char input_second; // 0-59
extern int input_cell;             // chapter being typed, from 0

// Handles key when it belongs to the entry boxes (opening, closing, cursor, digits, OK);
// false when the key is not theirs in the present state.
bool disc_box_key(unsigned char key);
// The rule for 29 and 68 with a box open: the player sends them at the ends of trick play,
// where they mean next and previous chapter. Closes the box and returns true then.
bool disc_box_yields_chapter_key(void);
// Erases an open box and closes it.
void disc_box_close(void);

// ---- Shared by the keys and the boxes (player thread) ----
constexpr uint32_t DISC_TIP_BLUE = 0xFF0000FF, DISC_WHITE = 0xFFFFFFFF, DISC_EDGE = 0xFF000000;
// A VCD or audio CD (track table) rather than a DVD (cell table).
bool disc_on_cd(void);
// An audio CD: no fast play; a time jump also moves the PCM byte count.
bool disc_audio_cd(void);
// Chapters of the disc: tracks of a CD, cells of a DVD.
uint32_t disc_chapter_count(void);
// Spins the drive up and resumes the paused player; false (logged) when the drive did not
// answer, and then the player stays paused.
bool disc_resume(void);
// Ends fast forward or backward, putting the mute label back or clearing the label area.
void disc_end_trick(void);
// After a repositioning: resumes a paused player.
void disc_resume_if_paused(void);
// Moves the front-panel volume from one level to another in steps of 5, each step sent as the
// volume command and its byte, the last pair sent once more. Levels above 100 count as 100.
void disc_fade(uint32_t from, uint32_t to);

// ---- Leaving (player thread) ----
// Keys 76/215 (leave) and 88/210 (eject): pauses, fades out, stops the drive, leaves 127 or 88
// posted for the player, clears the mode and restarts the marquee.
void disc_mode_leave(unsigned char key);
