// Deleting songs whole: a song keeps its list records and its media files, or loses both, at
// every moment of a deletion and after a power cut in it. Any thread; one deletion at a time
// (g_deletion_lock, taken inside).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Results of the deletions below.
constexpr int SONGS_DELETED = 0;
constexpr int SONGS_KEPT_NO_ROOM = -1;       // a list's new copy or the journal found no room: nothing changed
constexpr int SONGS_KEPT_WRITE_FAILED = -2;  // such a write failed otherwise: nothing changed
// A list's new copy did not take its name after the journal was down (the songs' files are gone
// while that list still names them), or a song's file could not be removed (it stays on its drive
// while no list names it): the journal stays until the next deletion or start has every list
// placed and every file removed.
constexpr int SONGS_DELETE_UNFINISHED = -3;

// A song-list record (65 or 173 bytes) that a deletion took out of a drive's list, as it stood.
using SongRecordDropped = std::function<void(const char* record, size_t size)>;

// Deletes the songs of the eight-character numbers (anything else is left out): their records
// leave the song lists and new-song lists of every drive and the chart lists, each list replaced
// whole by a copy without them (a song list's old copy kept under its "1.txt" name), and their
// media files (every file of the song's name, whatever its suffix) leave every drive. The copies
// are all on the disk, and a journal naming the songs written, before any list changes; a failure
// before that leaves every list and file as it was. On a disk without room for them the room kept
// aside (songs_delete_room_keep) is given up first. The songs of a journal still there (an
// unfinished deletion) are deleted with these. dropped, when given, hears every song-list record
// taken out once the lists are in place.
[[nodiscard]] int songs_delete_whole(const std::vector<std::string>& numbers, const SongRecordDropped& dropped = nullptr);
// The records of one number only, the same way (the new file of a batch add's overwrite is
// already in place): SONGS_DELETED, or a failure that left every list as it was.
[[nodiscard]] int song_records_delete(const char* sno, const SongRecordDropped& dropped = nullptr);
// One list replaced whole by a copy without the records of the numbers (65-byte records hold
// the last five characters of a five-digit song's number, 68- and 173-byte records the eight);
// dropped, when given, hears each record left out once the copy is in place. 0, also when the
// list is not there or holds none of them; -1 when it was left as it was. Callers hold
// g_deletion_lock.
[[nodiscard]] int list_delete_numbers(const char* path, size_t size, const std::vector<std::string>& numbers,
                        const SongRecordDropped& dropped = nullptr);
// The media files of one number on every drive: false when one could not be removed (or the
// number is not eight digits).
[[nodiscard]] bool song_media_delete(const char* sno);
// What a page says when songs were not deleted (a result other than SONGS_DELETED), in the
// active language; songs_kept_count_text the same with the number of songs, for a batch.
const char* songs_kept_text(int result);
void songs_kept_count_text(char* out, size_t size, int songs, int result);
// Start-up, before the lists are read: removes what a kill left of the lists' new copies on every
// drive, and finishes a deletion a power cut stopped once its journal was down (kept for the next
// start when it cannot be finished now). A deletion it finished or kept is said on the TV once
// the main loop runs. Main thread, before other threads write the lists.
void songs_delete_recover(void);
// Start-up, once the drives are counted: keeps room aside on each drive that holds song lists for
// the new copies of a later deletion's lists (made when it is missing or smaller than the lists
// now need, and there is room for it). Main thread.
void songs_delete_room_keep(void);
