// Song and singer records in their file forms, song numbers, media paths, the list-file
// operations and the orderings of the song table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/setup.h"

// A song of the five-digit list "song_vexo.txt" (65 bytes): a SONGDATA without the "000"
// in front of its number, byte for byte.
typedef struct _SongData_5 {
    char SongNo[5];
    char SongType;
    char Language;
    char SongName[20];
    char Singer[10];
    char Country;
    char SingerWord[5];
    char SongCnt;
    char SongTone;
    char Dance;
    char SongMode;
    char SongWord[10];
    char MP3Background[3];
    char Reserved[2];
    char VideoType;
    char LF[2];
} SONGDATA_5;
static_assert(sizeof(SONGDATA_5) == 65);

// A song of the eight-digit list "song_vexo_8.txt" and of the cloud song sheets (173 bytes).
typedef struct _SongData_8 {
    char SongNo[8];
    char SongType;
    char Language;
    char SongName[60];
    char Singer[40];  // several singers joined with '&'
    char Country;
    char SingerWord[20];
    char SongCnt;
    char SongTone;
    char Dance;
    char SongMode;
    char SongWord[30];
    char Reserved[3];    // [0]: the song's own volume
    char OrderCount[2];  // [1]: the catalogue's flag byte (SONGDATA Reserved[1])
    char VideoType;
    char LF[2];
} SONGDATA_8;
static_assert(sizeof(SONGDATA_8) == 173);

// The media-file extensions of a song, in the order they are tried.
constexpr int SONG_TYPE_COUNT = 10;
extern const char* const SongType[SONG_TYPE_COUNT];

// Room a media path of get_song_path_by_no needs (with its NUL).
constexpr size_t SONG_PATH_MAX = 64;

// ---- Song numbers and lookups ----
// True when all length characters are decimal digits.
bool song_no_legal(const char* song_no, int length);
// 1 when the number begins "000" (a five-digit song), else 0.
int is_song_no_head_0(const char* song_no);
// 1 when none of the bytes has its top bit set.
int is_characters_ascii(const unsigned char* ptr, int char_count);
// Linear search; index of the first record with the eight number bytes, or -1.
int search_song_by_no(const SONGDATA* song_data, int song_count, const char* song_no);
// Search by halving over records in ascending order of their numbers; a matching index or -1.
int search_song_by_sorted_no(const SONGDATA* song_data, int song_count, const char* song_no);

// ---- Media paths ----
// Writes the media path of an eight-digit number on drive hard_no, without extension, into
// path (SONG_PATH_MAX bytes). A number that is not eight digits never reaches a path: path
// is left empty and the result is -1; 0 otherwise.
int get_song_path_by_no(int hard_no, const char* song_no, char* path);
// Finds path + "." + one of the suffix_count extensions, ignoring the case of the extension.
// file_path (256 bytes) receives the name as it is on the disk. Where several exist, the
// extension that comes first in suffix wins. Returns that extension's index, or -1 (no
// match, no '/' in path, or the directory cannot be read; file_path is then untouched).
int search_file_suffix_case_insensitive(const char* path, int suffix_count, const char* const* suffix,
                                        char* file_path);
// The extensions a song's file is looked for under: the ten of SongType, then those a song
// recorded from a USB disk may also be stored under ("ts", "m2ts", "tp", "wma").
constexpr int SONG_FILE_TYPE_COUNT = SONG_TYPE_COUNT + 4;
extern const char* const song_file_types[SONG_FILE_TYPE_COUNT];
// Looks for the media file of an eight-digit number on drives 1 to g_MountCount, stopping at
// the first drive that has it. file_path (256 bytes) receives its name; returns the index of
// its extension in song_file_types, or -1 (file_path then untouched).
int find_song_on_drives(const char* song_no, char* file_path);

// ---- Loaders: list files into 68-byte records ----
// Each stores at most max_count records from song_addr on and returns the number stored, or
// -1 when the file cannot be read. Records with a bad number are dropped; a short last record
// is ignored. The 65- and 173-byte loaders create a missing file empty ("touch").
int read_song_txt_5(const char* path, SONGDATA* song_addr, int max_count);
int read_song_txt_8(const char* path, SONGDATA* song_addr, int max_count);
int read_song_txt(const char* path, SONGDATA* song_addr, int max_count);
// As read_song_txt and read_song_txt_5, starting from the last record of the file.
int read_song_txt_reverse(const char* path, SONGDATA* song_addr, int max_count);
int read_song_txt_5_reverse(const char* path, SONGDATA* song_addr, int max_count);

// ---- Conversions between the song forms ----
// 68 -> 173 bytes: fields widened, padded with spaces.
void song_txt_to_8(const SONGDATA* data5, SONGDATA_8* data8);
// 68 -> 173 bytes for a downloaded cloud song: name cut at '/', singer at '&'.
void song_txt_r_to_8_medium(SONGDATA_8* data8, const SONGDATA* dataR);
// 173 -> 68 bytes: name cut at '/', singer at '&', never inside a double-byte character.
void song_txt_8_2_medium(SONGDATA* data, const SONGDATA_8* data8);
// 68 -> 65 bytes: the number without its first three characters.
void song_txt_R_5_medium(SONGDATA_5* data5, const SONGDATA* dataR);
// ASCII lower-case letters of a singer name become capitals (GBK characters kept).
void song_singer_to_upper(char* singer, int length);

// ---- Comparisons (unsigned bytes) ----
int cmp_song_no(const void* a, const void* b);       // the eight number bytes
int cmp_singer_song(const void* a, const void* b);   // the ten Singer bytes
int cmp_song(const void* a, const void* b);          // SongCnt, then the 20 SongName bytes
int cmp_cloud_song(const void* a, const void* b);    // Language (space last), then cmp_song
int cmp_singer(const void* a, const void* b);         // SINGERDATA: the ten sname bytes
int cmp_singer_invert(const void* a, const void* b);  // the same, descending
int cmp_singer_no(const void* a, const void* b);      // the four sno bytes
// True when the numbers of the table rise strictly.
bool be_song_no_sequential_5(const SONGDATA* song, int count);

// ---- Singers ----
// Merges the singers of the local catalogue into the singer table (room for 25 000 records):
// singers without songs get 0 in their first name byte, named singers take the songs' initials,
// singers only the songs name are appended. Returns the new number of records. The songs are
// grouped by singer without moving them; g_SongData itself is only put into display order
// when it is not in it already (a loaded catalogue always is), so readers may go on.
int get_song_singer(SINGERDATA* singer_data, int singer_count);

// ---- List files (records of size bytes, key of no_length bytes at no_offset) ----
// No lock is taken: callers that share a file with another thread hold their own. Every function
// here that writes a file gives its result, and a failure keeps the old file whole: the caller
// says what follows (the writer has logged the failure).
// Replaces the records of the key: the list is rewritten whole with them changed (the same
// size), or left as it was. 0 (also when the list is not there or lacks the key), or -1 when it
// could not be read or replaced.
[[nodiscard]] int song_txt_replace(const char* path, const void* data, int size, int no_offset, int no_length);
// Removes the records of the key (and a partial last record): 0 (also when the list is not
// there), or -1 when the list could not be read or replaced.
[[nodiscard]] int song_txt_delete(const char* path, const char* song_no, int size, int no_offset, int no_length);
[[nodiscard]] int song_txts_delete(const char* path, const char* const* song_no, int song_no_count, int size,
                                   int no_offset, int no_length);
// Index of the first of count keys equal to length bytes of data, or -1.
int search_data(const char* const* song_no, int count, const void* data, int length);
// Removes every 68-byte record with the eight-digit number song_no; as song_txt_delete.
[[nodiscard]] int song_txt_delete_fast(const char* path, const char* song_no);
// Appends one record over any partial last record. 0, or -1 when not all bytes were written.
[[nodiscard]] int song_txt_add(const char* path, const void* buffer, int size);
// Puts count bytes in front of the file's content (creating the file). 0, or -1.
[[nodiscard]] int file_insert_head(const char* path, const void* buffer, long count);
// Replaces the file with count bytes. count, or -1.
[[nodiscard]] int write_file(const char* path, const void* buffer, int count);
// The same for a file that most often holds these bytes already (a copy rewritten at every
// load): a file holding exactly them is left as it is, with no write and no sync. count, or -1.
[[nodiscard]] int write_file_if_changed(const char* path, const void* buffer, int count);
// Writes count 68-byte records; the count written, or -1.
[[nodiscard]] int write_song_txt_5(const char* path, const SONGDATA* song, int count);
// Rewrites a tablets' copy of a list ("pad_*.txt", made again at every load): a failure (logged
// by the writer) is said at the info level, the tablets reading the copy before. only_if_changed:
// as write_file_if_changed.
void write_tablet_copy(const char* path, const void* buffer, int count, bool only_if_changed);
// The copy has the source's permission bits. 0, or -1 when a file cannot be opened or a write
// falls short.
[[nodiscard]] int copy_file(const char* path_dst, const char* path_src);
// Removes the files of path's directory whose names begin with its last component (which must
// not be empty). 0; -1 when path names no directory (none there, or no '/' or name), so no such
// file is either; DELETE_MATCH_KEPT when a file of the name could not be removed (the others
// are) or the directory is there but cannot be read (each logged).
constexpr int DELETE_MATCH_KEPT = -2;
[[nodiscard]] int delete_match_file(const char* path);
// Length of a file, or -1.
long Get_File_Size_txt(const char* path);

// ---- Orderings of a song table in memory ----
// order receives the indices 0..n-1 in the order of n keys of key_len bytes (back to back in
// keys, compared as unsigned bytes); equal keys keep their order. False (order then holds
// 0..n-1) when there is no work memory.
bool order_by_keys(const uint8_t* keys, int key_len, int n, uint32_t* order);
// Sorts records by key (decimal digits) and drops repeated keys, keeping the first of each;
// returns the number kept, which fill the front of the buffer.
int sort_song_no(void* buffer, int all_count, int size, int no_length, int no_offset);
// Display order: Mandarin, Cantonese and Minnan songs first, then the rest, each by name
// length and name. A block already in that order is left untouched.
void sort_song_by_new(SONGDATA* song, int count);
