// Inside the next-song thread: the state it keeps across passes and the picks of its modes.
#pragma once
#include <cstdint>

#include "library/disc.h"

// Next-song thread only.
struct NextSongState {
    bool boot_done = false;        // the boot or advertisement video was handed over (or missing)
    uint8_t last_f9 = 0;           // F9_Flag left by the previous pick
    signed char last_preview = 0;  // g_Preview_Flag left by the previous pick
    // An effect video went in front of the entry at g_cur_point: the next pick plays that entry
    // instead of stepping past it.
    bool hold_current = false;
    // The item that played last was an entry of the list (not the boot video, a filler, an
    // effect or a mode's file).
    bool list_item_played = false;
    // The list song at g_cur_point was found on no drive: the next pick drops it, whatever
    // played before it.
    bool drop_current = false;
    int random_draws = 0;  // random songs drawn in this pass
    // The last pick held a guest's song for a mode (g_handover_head_held).
    bool head_held = false;
};
extern NextSongState next_song_state;

// Publishes the hand-over values already written: a new item number, then status 3 with
// release order, last.
void next_song_publish(void);
// The video type of a song file's extension (one of song_file_types): 3 "wmv", 2 "avi", 4 the
// audio files ("mp3", "wav", "wma"), else 0.
char video_type_of(const char* ext);
// Publishes a path with its video type.
void next_song_publish_path(const char* path, char video_type);
// Publishes an item with its song type and vocal convention.
void next_song_hand_over(const char* path, char video_type, char song_type, char vocal_type);
// The filler video: type 1, song type '8'.
void next_song_hand_over_filler(const char* path);

// Disc playback mode as the player sees it.
inline bool next_song_disc_mode() { return g_DVD_Mode == 1 && g_USB_Mode == 0; }
// Decimal value of a song number's leading digits (at most eight).
uint32_t next_song_number_value(const char* song_no);

// Mode picks that end the pass themselves.
void next_song_pick_preview(void);    // setup test song, recording preview, disc
void next_song_pick_usb_media(void);  // TV USB media mode
// While the touch-screen USB video or audio page is current: its play-list selection, true.
bool next_song_pick_usb_page(void);
// Mode picks that fill the ring (or ask for the filler) before the item step.
void next_song_pick_random(void);
void next_song_pick_public(void);
