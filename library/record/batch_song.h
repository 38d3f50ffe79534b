// The batch add and delete lists (a USB disk's or a disc's "add_song.txt", "add_song_8.txt",
// "del_song.txt", "del_song_8.txt") and the steps both batch tools share, on the touch setup and
// on the TV: reading whole records with their number check, the media file beside the list, the
// copy of one song through a temporary file, where it goes, and recording it on its drive.
// The functions keep no state; the copy runs on whichever thread calls it.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "library/record/song_temp.h"

// Record sizes of the four lists.
constexpr int BATCH_ADD_RECORD_5 = 65;   // "add_song.txt": a song_vexo.txt record
constexpr int BATCH_ADD_RECORD_8 = 173;  // other add lists: a song_vexo_8.txt record
constexpr int BATCH_DEL_RECORD_5 = 7;    // "del_song.txt": five digits, CR LF
constexpr int BATCH_DEL_RECORD_8 = 10;   // other delete lists: eight digits, CR LF

// Least free space, in MB, of the drive a batch add starts on.
constexpr uint64_t BATCH_FIRST_DRIVE_MB = 2048;
// Room a song needs on a drive beyond its own size.
constexpr uint64_t BATCH_SONG_RESERVE = 1ull << 31;
// Copy block and the blocks between two progress reports.
constexpr int BATCH_COPY_BLOCK = 16384;
constexpr int BATCH_COPY_REPORT_BLOCKS = 101;

// True when the last component of path (after its last '/') is exactly name; a path without
// '/' never matches. Case-sensitive.
bool batch_list_is(const char* path, const char* name);
// Record size of an add list (65 for "add_song.txt", else 173) and a delete list (7 for
// "del_song.txt", else 10).
int batch_add_record_size(const char* list_path);
int batch_del_record_size(const char* list_path);

// Reads the next whole record of size bytes: 1, or 0 at the end (a short tail ends the list).
int batch_list_next(FILE* fp, void* record, int size);
// True when the record's last two bytes are CR LF.
bool batch_record_has_crlf(const void* record, int size);
// True when every whole record of size bytes in the delete list ends in CR LF (an empty list
// too): a file of another form (an add list, numbers of the other length, lines ending in LF
// alone) read in such records would name numbers it does not hold. Reads from the start and
// leaves the stream at its start.
bool batch_del_list_form_ok(FILE* fp, int size);
// The same for a list of records of up to 173 bytes (an add list: "add_song.txt" holds records of
// 65 bytes, the others of 173). A list of another record size read so would take its records out
// of step, each a piece of two.
bool batch_list_form_ok(FILE* fp, int size);
// The eight-digit number of a record: five digits get "000" in front. Only ASCII digits make
// a number: false otherwise (no is then empty), so nothing from the list reaches a path.
bool batch_record_song_no(const void* record, bool five_digits, char no[9]);

// The media file of a song beside the list: the list's directory, '/', the number (its last
// five digits for five-digit lists) and one of the song extensions, whatever its case. src
// (256 bytes) gets the path; returns the extension's index in SongType, or -1.
int batch_song_source(const char* list_path, const char* no8, bool five_digits, char* src);
// The final path of a song on drive (256 bytes): the drive's media path of the number (the tree
// the player looks in) with the extension, lower case. Creates its directory when missing.
// 0, or -1 when the number or the directory is refused.
int batch_song_destination(int drive, const char* no8, int ext_index, char* dst);

// Free bytes of a drive ("/mnt/net<drive>"), or -1 when it cannot be read.
int64_t batch_drive_free(int drive);
// The first drive, from 1 to count, with more than 2048 MB free that does not hold the list
// (its root does not begin the list's path); 0 when none.
int batch_first_drive(const char* list_path, int count);
// The first drive, from start to count, with more than size + 2 GiB free; 0 when none.
int batch_room_drive(int start, int count, uint64_t size);

// Results of one copy.
enum BatchCopyResult {
    BATCH_COPY_OK = 0,
    BATCH_COPY_READ_FAILED = 1,   // the source did not open, a read failed or the source ended
                                  // before its length as the copy began (or tmp did not open)
    BATCH_COPY_WRITE_FAILED = 2,  // a write fell short
    BATCH_COPY_CANCELLED = 3,     // stop was seen between two blocks
};
// Told the bytes copied since its last call, every BATCH_COPY_REPORT_BLOCKS blocks and once at
// the end (with the bytes of the last part).
typedef void (*batch_copy_report_func)(void* ctx, uint64_t bytes, int blocks);
// Copies src into the existing file tmp in blocks of BATCH_COPY_BLOCK bytes, testing stop
// before each block. Any result but OK removes tmp; OK leaves the whole copy in tmp.
int batch_copy_to_temp(const char* src, const char* tmp, const std::atomic<int>* stop, batch_copy_report_func report,
                       void* ctx);
// The same with blocks of block_size bytes, reported every report_blocks blocks.
int batch_copy_to_temp_in(const char* src, const char* tmp, int block_size, int report_blocks,
                          const std::atomic<int>* stop, batch_copy_report_func report, void* ctx);

// Records a copied song on its drive's lists: a 65-byte record is appended to
// "NewAddSong.txt" and "song_vexo.txt"; a 173-byte one goes, narrowed to the catalogue's 68
// bytes, to the head of "NewAddSong_8.txt" and whole to the end of "song_vexo_8.txt". 0, or -1
// when a write failed.
int batch_record_song(int drive, const void* record, int size);
