// The disc playback position (DVD cells, CD tracks): see disc.h for DVD_SeekToCell,
// DVD_SeekToSecond and DVD_CellChanged. Player thread only.
#pragma once

// Refinement passes of a seek to a second before it settles on the best VOBU found.
constexpr int DVD_SEEK_PASSES = 16;

// Recomputes the cell end time, time base and total seconds of g_DVD_cur_cell (DVD); for a CD
// also CurrentCell and CurrentSector of its track.
void dvd_refresh_cell_state(void);
