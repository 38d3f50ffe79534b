// The disc playback position (DVD cells, CD tracks): see disc.h for DVD_SeekToCell,
// DVD_SeekToSecond and DVD_CellChanged. Player thread only.
#pragma once
#include <cstdint>

struct TMAP;

// Refinement passes of a seek to a second before it settles on the best VOBU found.
constexpr int DVD_SEEK_PASSES = 16;

// Recomputes the cell end time, time base and total seconds of g_DVD_cur_cell (DVD); for a CD
// also CurrentCell and CurrentSector of its track.
void dvd_refresh_cell_state(void);

// Puts vob_no, cdrom_song_start_addr and cdrom_song_end_addr on DVD cell cell_no without
// opening its file; false (logged) when the cell is not in the table.
bool dvd_position_cell(unsigned int cell_no);

// Where the title set's time map puts a seek to seek_sec in cell's program chain: the start
// sector S, the map's second G and the remainder D still to go.
struct DvdMapPoint {
    uint32_t S, G, D;
};
DvdMapPoint dvd_time_map_point(const TMAP& cell, uint32_t seek_sec);
