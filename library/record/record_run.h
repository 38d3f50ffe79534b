// A recording run and what surrounds it: the copy engine, the search for a target drive with
// room, the two exits of the recording wizard, and the USB source list (scan, page, preview).
// Main thread only; the runs are modal and poll the serial input themselves.
#pragma once
#include <cstddef>
#include <cstdint>

// The directory the USB source list shows; emptied when a USB recording starts.
extern char pre_path[256];
// Pages of six rows the USB source list has (at least 1).
extern int preview_tpage;

// Copies every list entry marked 'A' into the song store of the target drive and enters it
// into the catalogue. Cancel ([Delete]) leaves COPY_DISC_STATUS 4; entries not reached lose
// their mark.
void MTCopy_Source_File(void);
// Copy buffer of a run, and the status line is redrawn every this many blocks.
constexpr int COPY_BLOCK_BYTES = 131072;
constexpr int COPY_STATUS_BLOCKS = 100;
// Free MiB a run keeps on the target drive: below it the run stops after the current song.
constexpr int COPY_RESERVE_MB = 4096;

// Looks for a target drive among "/mnt/net2" up with room for the source (USB or VCD more than
// 200 MiB, DVD more than 500): now_get_up_hdd_no and now_up_hd_size, which stays 0 when none.
void MTGet_More_Space_Left_HDD(void);
// Leave the disc wizard / the USB wizard: video windows back, the add and delete page drawn, the
// catalogue reloaded when songs were added, the player held.
void MTCopy_Exit_Process(void);
void MTUSB_Exit_Process(void);
// Longest the exits wait for the player to run an item or hold.
constexpr unsigned EXIT_PLAYER_WAIT_MS = 5000;

// The USB recording wizard: mode 0 a new recording (drive checks, target space, scan of the
// drives), mode 1 the list again without scanning. Opens the review page.
void MTUSB_Record_Main(int mode);
// Appends the media files and directories of dir_path to USB_LIST ("/mnt": the drives that can
// be recorded from). mount_number is not used.
void MTUSB_Get_List(int mount_number, char* dir_path);
// Draws page list_page (six rows) of USB_LIST.
void MTUSB_Show_List(int list_page);
// Writes entry index of USB_LIST as row (0-5) of the page, blue on white under the cursor.
void usb_list_row(int index, int row, bool cursor);
// Places the video windows and lets the player preview the entry under the cursor (on setup
// page 2 outside a recording: the add-song help video).
void MTUSB_Preview_Song(void);

// The suffix of a media file name by the recognised-file table ("mpg", "TS", "mp3", ...), or
// nullptr when the name is no media file.
const char* usb_media_suffix(const char* name);
// The song file a USB source with suffix is stored as: base (the song path without extension)
// plus "." and the suffix in lower case. False when it does not fit out_size.
bool usb_record_path(const char* base, const char* suffix, char* out, size_t out_size);
// True for a song drive: it has "vod_tolm/song_vexo.txt" and "song"; never listed as a source.
bool usb_song_drive(int n);
// A shown name of at most 16 bytes: names over 16 bytes keep the bytes before the first
// character boundary at or after byte 14 and are filled with '.' (out: 17 bytes at least).
void usb_shown_cut(const char* name, char* out);
