// "Can this song play": one answer for every way a song comes to the list (the tablets and the
// WeChat relay, the remote's number entry, the TV menus, the touch skins), for the tablets'
// inquiry of the list and for the next-song thread's pick. A song taken is a song that plays.
#pragma once
#include <cstdint>

#include "core/setup.h"

enum class SongPlay : uint8_t {
    Plays,
    NoSong,     // no local song has the number (an order: a list entry carries its own record)
    CloudOnly,  // only the cloud offers it: it comes through the download queue, not as an order
    Deleted,    // the deletion tool removed its media in this session
    Picked,     // picked in the deletion tool, whose deletion may follow at any moment
    NoFile,     // no drive holds its media
    ListFull,   // no room for a new order
};

// What is asked, as bits.
enum : unsigned {
    SONG_ASK_ORDER = 1u,   // a new order: a picked song is refused, and the list must have room
    SONG_ASK_DRIVES = 2u,  // the drives are searched for its media (file look-ups: keep off hot paths)
    // The order is of a row a list showed, whose record the caller holds: a number the catalogue
    // lacks is no refusal by itself.
    SONG_ASK_ROW = 4u,
};

struct SongPlayable {
    SONGDATA rec{};     // the catalogue record, when there is one
    int ext = -1;       // with SONG_ASK_DRIVES: its media's index in song_file_types
    char file[256]{};   // with SONG_ASK_DRIVES: its media's path
};

// The answer for the eight-digit number no; out (may be null) receives what was found. Any thread:
// the catalogue is read under its lock held shared for the look-up only, so the caller holds
// neither it nor g_inquery_mutex. The list's room is a first look: the store tests it again
// under the ring's lock.
SongPlay song_playable(const char* no, unsigned ask, SongPlayable* out = nullptr);
// Why the song was refused, for the log ("taken" for Plays).
const char* song_play_reason(SongPlay verdict);
