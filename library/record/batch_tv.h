// The TV setup's batch add and batch delete by list file (items "Data Disc Add" and "Delete by
// Data" of the add and delete songs page): a USB disk's directory picked in the USB directory
// chooser, or the root of the disc. Modal: they run on the main thread, poll the serial input
// themselves and end on the add and delete songs page (Proc_USBAddSong and the other entries are
// declared in library/add_song.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/catalogue/song_data.h"
#include "library/record/batch_song.h"

// Records read from an add list at most; the rest of the file is ignored.
constexpr int BATCH_TV_MAX_RECORDS = 900;
// The copy's chunk and the chunks between two speed lines.
constexpr int BATCH_TV_CHUNK = 131072;
constexpr int BATCH_TV_SPEED_CHUNKS = 100;
// Free megabytes a target drive must have: as the touch's batch add asks, so that both say the same
// of one drive.
constexpr int64_t BATCH_TV_LEAST_MB = (int64_t)BATCH_FIRST_DRIVE_MB;
// Numbers the batch delete handles per pass over the lists.
constexpr int BATCH_TV_DELETE_GROUP = 100;

// Reads whole records of size bytes (65 or 173) into buffer (size x 900 bytes), at most 900:
// 1 read (count records), 0 the list cannot be opened, 2 a whole record of the file lacks CR LF
// (a list of another form: nothing read).
int ReadADDSongTxt(const char* path, int* song_cnt, void* buffer, int size);
// The batch add from the chooser's directory on USB drive source_hdd, or from the disc (0).
void BatchAddSong_Analysis(char source_hdd);
// "Data saving , wait!" and the catalogue's reload under its lock.
void Show_SaveData_Msg(void);

// Reads the deletion list and deletes its songs in groups: 0 the list cannot be opened, else 1.
// song_no_length 5 or 8.
int ReadDelSongTxt(const char* delsongtxt_path, int song_no_length);
// What the deletion list's reader asks and tells: whether a number (eight digits) is one to
// delete, each number taken (its place in its group, 1 to 100), and each group of up to 100
// (blank records holding only the numbers), after its last number and at the list's end.
struct BatchDeleteSteps {
    std::function<bool(const char* no)> listed;
    std::function<void(int slot, const char* no)> found;
    std::function<void(std::vector<SONGDATA>& group)> group;
};
// Reads the deletion list f (song_no_length 5 or 8: numbers of that many digits, each followed
// by two bytes): each number listed takes, once however often it is listed. The numbers taken.
int batch_delete_groups(FILE* f, int song_no_length, const BatchDeleteSteps& steps);
// The batch delete from the chooser's directory on USB drive source_hdd, or from the disc (0).
void BatchDeleteSong_Analysis(char source_hdd);
// Songs the last ReadDelSongTxt deleted (each listed number counted once). Main thread.
extern int batch_deleted_songs;

// The copy page's speed line for speed kilobytes a second with left_kb kilobytes of the batch
// still to copy (speed above 0).
void batch_speed_text(int64_t speed, int64_t left_kb, char* out, size_t out_size);
