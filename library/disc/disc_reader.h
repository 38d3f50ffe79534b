// The disc directory read that builds the recording source list, and the raw sector reader of
// video CDs and audio CDs: the track table from the disc's table of contents and the reader that
// delivers a track's MPEG payload (or PCM) sector by sector. The directory read, the track table
// and the track copy run on the main thread; copy_disc also runs on the player's feeder threads
// while the main thread may move CurrentCell, CurrentSector and g_DVD_cur_cell (plain words, no
// lock, as the disc playback mode and the preview expect).
#pragma once
#include <cstdint>

constexpr int DISC_CELL_ROWS = 32;          // entries of the track table
constexpr unsigned DISC_RAW_SECTOR = 2352;  // one raw sector
constexpr unsigned VCD_PAYLOAD = 2324;      // MPEG bytes of a video CD sector, from byte 24
constexpr unsigned VCD_PAYLOAD_OFFSET = 24;
constexpr unsigned DISC_COPY_BLOCK = 32 * VCD_PAYLOAD;  // one block of a track copy

// Track table: per entry the disc track number and 1; CellSector (disc.h) holds its first and
// last sector.
extern unsigned int CellCount;
extern unsigned int Cell[DISC_CELL_ROWS][2];
// Bytes of the current sector already delivered (a buffer can end inside a sector).
extern unsigned int inneroffset;
// One raw sector; its first three bytes carry the minute, second and frame of the read request.
extern char sectorbuffer[DISC_RAW_SECTOR];
// 1 while a track is copied into a file (the reader draws the progress bar).
extern char disc_recording;

// Finds the kind of the disc and builds the source list: the index of the last item, or -1
// when the disc is neither a video CD nor a DVD. In the disc playback mode an audio CD gives 0
// with CD_Flag 1.
int MTReadCDROM_DIR(void);
// Files of a video CD's "mpegav" that the last MTReadCDROM_DIR did not list (too small to be
// songs, or no track of the table), each logged; the source list says how many. Main thread.
extern int disc_unlisted_tracks;
// Opens DiscDevice, reads the table of contents into the track table and puts the reader at the
// start of the first entry: 0, or -1 (DiscDevice stays open once it was opened).
int open_disc(void);
// Fills buffer with up to size bytes of the current track: 1 the buffer is full (or, in the disc
// playback mode, the reader moved to another track), 2 the track's last sector was delivered
// (outside that mode), 0 a raw read failed. *bytesread is the count placed in buffer.
int copy_disc(char* buffer, unsigned int size, unsigned int* bytesread);
// The disc playback mode's answer to a failed read of the playing disc (player thread): it is
// tried again after a pause, never at once; the disc gone from the drive (no disc, the tray open,
// no drive answer), a read still failing after DISC_READ_TRIES tries, or any failure when retry
// is false, ends the mode as the disc's own end does (the leave key 215), with one log line
// that says why. A read that went through starts the count again.
constexpr int DISC_READ_TRIES = 5;
constexpr unsigned DISC_READ_RETRY_MS = 200;
void disc_mode_read_failed(bool retry = true);
void disc_mode_read_ok(void);
// Copies source-list item copy_cell (a video CD track) into file_path with progress bar and
// cancel key: 1 when it completed or was cancelled (COPY_DISC_STATUS 4), 0 when the file cannot
// be created or the copy did not complete.
[[nodiscard]] int save_disc(int copy_cell, char* file_path);

// What made the last track or cell copy fail (save_disc, MTRecordDVD_Pick_Out): the disc (a read
// failed or the disc ended before the song did) or the song file (not made, written or put in
// place). Main thread only.
enum DiscCopyFailure { DISC_COPY_READ, DISC_COPY_WRITE };
extern DiscCopyFailure disc_copy_failure;

// Puts the reader at the start of sector: the next read begins with its first payload byte, not
// where the last read stopped inside the sector it was on.
void disc_reader_at(uint32_t sector);
// The track-table entry of source-list item `item`: item i stands for track cdpos[i] + 2.
// -1 when that track has no entry.
int disc_item_cell(int item);
// The copy's progress bar on the TV: width pixels of 404 from (170, 239), 12 high, red.
void disc_copy_bar(int width);
