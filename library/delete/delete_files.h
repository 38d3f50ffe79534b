// The files the song deletions edit beside the song lists: the deletion history on drive 1.
#pragma once
#include <cstddef>
#include <cstdio>

#include "core/setup.h"

// The history lives in drive 1's list directory; one 65-byte record a deleted five-digit song,
// one 173-byte record a deleted eight-digit song, each ending CR LF.
constexpr const char* DELETE_HISTORY_DIR = "/mnt/net1/vod_tolm";
constexpr const char* DEL_HISTORY_5 = "del_historylist.txt";
constexpr const char* DEL_HISTORY_8 = "del_historylist_8.txt";

// Appends a list record of size bytes to the history file name, its last two bytes made CR LF
// (a history that cannot be opened is skipped). Callers hold g_deletion_lock.
void delete_history_append(const char* name, const char* record, size_t size);
// The history entry of a song-list record a deletion took out (65 bytes: the five-digit history,
// else the eight-digit one).
void delete_song_history(const char* record, size_t size);

// The removal of the numbers of song_data's first song_count records from a list of size-byte
// records (65: the record's number is "000" and its first five characters; 68 and 173: its
// first eight), the list replaced whole. Every dropped record is also appended to dropped (when
// not null) with its last two bytes made CR LF. 0, or -1 when the list was left as it was.
// Callers hold g_deletion_lock.
[[nodiscard]] int delete_sorted_from_list(const char* path, const SONGDATA* song_data, int song_count, int size, FILE* dropped);
