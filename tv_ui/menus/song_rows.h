// What the TV song list and the favourites list share: a song's row, the list-full notice, an
// order's store in the ring and what follows it, the insert marker and the deletion marks.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/setup.h"

// "%d.%.18s" (row + 1, name) cut clean at (83, 75 + 35 row); Korean songs in the Korean font.
void tv_song_row(int row, const SONGDATA& rec, uint32_t color, uint32_t edge);
// The red list-full notice for about 300 ms of input polls (a key ends it and is dropped).
void tv_list_full_notice(void);
// What an order found before it changed the list: the count, and the item then running (the
// only item its stop key may end).
struct TvOrder {
    uint16_t before = 0;
    uint32_t running = 0;
};
// Stores rec in the ring, first (behind the playing song) or last, when the song can play
// (song_playable) and the ring has room; the room test and the store are one locked step. The
// ring index, or -1 when nothing was stored: the TV has said why (the full notice, or the notice
// that the song cannot be played now); -2 when orders are refused (restart_ahead: the TV said so).
int tv_order_store(const SONGDATA& rec, bool insert, TvOrder* order);
// What follows an order once the lock is free: the next-song text when renew, and the player
// leaves the filler or public play when the list was empty or public play runs.
void tv_order_finish(bool renew, const TvOrder& order);
// Shows or hides the song lists' insert marker ("插播" at (250, 30)) and sets Insert_Flag.
void tv_insert_marker(bool shown);

// Deletion marks (the high nibble of the second Reserved byte): toggles bit 4 of mark and
// copies the byte to catalogue record catalogue_index. At 200 marked songs a new mark is
// refused with the limit notice.
enum class DeleteMark { Marked, Unmarked, Refused };
DeleteMark tv_delete_mark_toggle(char& mark, uint32_t catalogue_index);
// Clears the high nibble of mark (and of the catalogue record); false when it held none.
bool tv_delete_mark_clear(char& mark, uint32_t catalogue_index);

// Window row of row r of the song list's page shown.
int tv_song_window_row(int r);
// The name of row r of the deletion layout ("%.18s" cut clean) in blue on white.
void tv_song_list_name(int r, const SONGDATA& rec);
