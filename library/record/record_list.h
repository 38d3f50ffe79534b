// The recording list (COPYDATA of library/add_song.h, entries 0 to copy_icount) as the recording
// wizard's pages work on it: song numbers, the detail page's small routines and the summary.
// While an entry is in the list its Language, Country, SongCnt, Dance and SongMode hold small
// numeric codes; the records written for it turn them into catalogue text. Main thread only.
#pragma once
#include "core/setup.h"
#include "library/add_song.h"

extern int copy_icount;        // index of the last entry in use
extern int songinfo_page;      // detail page: the entry edited; summary: the page shown
extern int songinfo_tpage;     // summary pages
extern int songinfo_copysong;  // songs entered into the catalogue in this run
// Why the last run stopped before a song or was refused (a text of Add_Song), or null: the
// summary says it when the run entered no song. Main thread only.
extern const char* record_run_note;
// Why a chosen entry was not recorded in the last run, for the summary (a row of
// record_failure_msg): RECORD_KEPT when it was recorded, cancelled or not reached. Cleared at
// the start of each run; main thread only.
enum RecordFailure : unsigned char {
    RECORD_KEPT = 0,
    RECORD_DISC_GONE = 1,   // the disc was taken out
    RECORD_STICK_GONE = 2,  // the USB disk was taken out
    RECORD_READ_FAILED = 3,  // its source was not read whole
    RECORD_WRITE_FAILED = 4,  // its song file was not written
};
extern RecordFailure record_failure[COPYDATA_ROWS];
// CMD (library/delete_tool.h) is the pages' scratch text.
extern long long cdfsize[COPYDATA_ROWS];  // bytes of each listed source file
// The target drive: "/mnt/net%d" with now_get_up_hdd_no while now_copy_to_up_hdd is 1, else
// "/mnt/net1"; its free MiB; the free MiB of the drive the target search found.
extern int copy_disc_now_hd_size;
extern int now_copy_to_up_hdd;
extern int now_get_up_hdd_no;
extern int now_up_hd_size;
extern unsigned int mt_copy_now_song;  // running number of the song being copied, from 1

// Recording numbers: eight digits, "00500000" to "00533333".
constexpr int RECORD_NO_FIRST = 500000, RECORD_NO_LAST = 533333;

// Gives every chosen entry ('A') the next free number of the range, in list order. Entries the
// range has no number left for are reset ('B'), with one "Avalid Scope" notice.
void MTCopy_Get_SongNo(void);
// The number of entry songinfo_page: 0 acceptable, 1 in the catalogue, 2 out of the range,
// 3 on another chosen entry.
int MTCopy_Check_SongNo(void);
// Before the wizard leaves entry songinfo_page: 0 after a notice (the entry stays open; a number
// of 4 to 7 digits counts as out of the range), 1 when it may go on (an entry with fewer than
// 4 digits is reset).
int MTCopy_Check_SongNo_Data(void);
// Resets entry songinfo_page to the defaults, marked 'B': mode 0 only when its number has fewer
// than 4 characters, mode 1 always.
void MTCopy_Reset_Record_Data(int mode);
// The fields a recording leaves at their defaults (count, language, vocal type by the source,
// singer, area, dance, mode, words, background, reserved) set in one entry.
void record_default_fields(SONGDATA& e);
// True when the entry's eight number bytes are all digits: only such entries are copied.
bool record_entry_numbered(const SONGDATA& entry);

// Words (1-10) of the first Enter_Count bytes of the song name of entry songinfo_page.
int MTCopy_Calculate_Cnt(void);
// 2 when the last character typed in the song name or singer is a double-byte one, else 1.
int MTCopy_Check_Clean_Word(void);
// The "Input full" notice for a second.
void MTCopy_Show_Input_Full_Msg(void);
// Redraws the pinyin letters typed (pinyin mode only) and the cursor.
void MTCopy_Show_Chinese_Input(void);
// Empties the letter input: multi-tap state, candidate page and pinyin letters.
void MTCopy_Init_Input_Val(void);
// Draws page info_page of the summary of the run (seven songs a page).
void MTCopy_Show_SongInfo(int info_page);
// The decimal value of a string of digits (no sign, no check).
int MTstrtod(char* cstr);

// "DVD", "USB" or "VCD": the source recorded from.
const char* record_source_name(void);
// The target drive's number (1 unless now_copy_to_up_hdd).
int record_target_drive(void);
