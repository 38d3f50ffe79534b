// Optical disc and USB media modes, as the core calls them.
#pragma once

#include <atomic>

// The remote's USB and disc keys (main thread) write them; the player and next-song threads read
// them at every pass: atomics.
extern std::atomic<int> g_USB_Mode;  // 0 off, 1 video, 2 pictures, 3 music, 4 all files, 255 TV browser
extern std::atomic<char> g_DVD_Mode; // 1 in disc playback mode
// The touch screen's USB media page that is current (USB_DIR_TYPE_VIDEO, _AUDIO or _PIC of
// library/usb/usb_dir.h), 0 when none: its file or picture is on the TV. Main thread writes;
// the player's item start and the banners read.
extern std::atomic<int> g_usb_page_on_tv;
// A USB file or a disc owns the TV: neither is a song nor public play, so no song-start
// display or public-play label goes over it.
inline bool usb_or_disc_on_tv() { return g_USB_Mode != 0 || g_DVD_Mode != 0 || g_usb_page_on_tv != 0; }
// Files of the TV USB media mode, ten a page, and the one chosen (main thread; the next-song
// thread reads them when it picks).
constexpr int USB_FILE_ROWS = 1000;
extern char g_USB_file_list[USB_FILE_ROWS][256];
extern int file_index;
extern int file_page;
// Set by the next-song thread when it picks a file of USB media modes 1 to 3.
extern char clean_screen;

// The drive: Check_DVDROM, GetCdromDevice_Status, eject_cdrom, CDROM_Stop.
#include "library/disc/cdrom.h"

#include <cstdint>

// ---- Disc playback state shared with the player (disc code writes, the player reads and
// steps it on its own thread; no lock) ----
extern int CD_Flag;  // disc source: 1 raw sectors read by copy_disc, 2 a file on the mounted disc
extern int64_t cdrom_song_start_addr;  // offset of the item in its file
extern int64_t cdrom_song_end_addr;    // read count at which the item ends
struct VOB {
    char fname[20];
    char path[100];
    uint32_t size;
    int vobflag;
};
extern VOB strvob[30];
extern int vob_no, vob_num;
extern uint32_t CellSector[32][2];  // first and last sector of each cell of a video CD
extern uint32_t CurrentCell, CurrentSector;
extern char g_DVD_Trick_Mode;  // 0 normal, 1 fast backward, 2 fast forward
extern char g_DVD_RepeatMode;  // 1 repeat the current cell
extern char g_DVD_Show_Time;   // 1 show the disc clock on the TV
extern uint32_t g_DVD_TotalSec, g_DVD_cur_cell, g_DVD_cell_end_time;
extern int g_DVD_cur_Timebase;
// One decoded subtitle of the ring (see library/disc/dvd_subtitles.h).
struct SPU_Data {
    uint8_t Stream_ID;        // sub-stream 0x20-0x3F of the unit's stream
    uint8_t PXD_contrast[4];  // contrast 0-15 of pixel values 0-3
    uint8_t PXD_color[4];     // palette index 0-15 of pixel values 0-3
    uint32_t PTS;             // 90 kHz
    uint32_t delay_ms;        // shown this long after PTS
    uint32_t clear_ms;        // wiped this long after PTS; 0 no stop time
    uint16_t first_line, last_line;  // TV lines of the bitmap's top and bottom rows
    uint16_t X_start, X_end;         // columns, both inclusive
    uint8_t* subtitle_data;          // pixel values, one byte each; null when the slot is empty
};
extern SPU_Data spu_data[100];
extern uint8_t spu_diaplay_index, spu_clear_index, spu_save_index;
extern uint8_t subtitle_no;
extern char subtitle_Language[32][20];

// The disc reader: copy_disc, open_disc, save_disc, MTReadCDROM_DIR and the track table.
#include "library/disc/disc_reader.h"
void Parse_DVD_pack(unsigned char* addr, int size);
void Get_SPUInfo(void);
// USB media mode: moves file_index to the next playable file; 1 when one was found.
int SearchAvailableFile(void);
void Show_DVD_Subtitle(void);
void Clear_DVD_Subtitle(void);
void DVD_CellChanged(void);
void DVD_SeekToSecond(uint32_t seek_sec);
// Puts the feed at the first sector of DVD cell cell_no (the caller set g_DVD_cur_cell and its
// cell state).
void DVD_SeekToCell(unsigned int cell_no);
// Set to make the pack parser drop a partly gathered subtitle unit at its next call (player thread).
extern uint8_t pack_parser_reset;
// The disc mode's key handler (player thread).
void Proc_DVDModeIR(unsigned char IR_KEY);
void Change_PreviewSong(void);
// Points the player at the disc entry under the recording list's cursor (OSDSongCursorIndex).
void Get_PreviewData(void);

// 1 when the machine has no optical drive (Check_DVDROM sets it). Main thread.
extern signed char g_N_Cdrom;
// Checks the drive and disc and starts disc playback (main thread): 1 started, 0 no drive
// answer or no disc ready (its message shown), or the disc reader's negative result (-1 a disc
// without a video directory: browse it as media).
int DVD_Mode_Entry(void);
// The TV video window over the whole picture of the display's current format, in front
// (recording tools and the disc mode; main or player thread).
void tv_window_full(void);
// The TV media mode on a USB disk or data disc at path; returns when the user leaves it.
void Proc_USBMode(const char* path);
