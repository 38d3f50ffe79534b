// Play totals and charts: the play log folded into "totaltop_8.txt" and the chart files of
// top_string_8 written from it. Main thread only (start-up, leaving the setup menu).
#pragma once
#include "core/setup.h"  // TOPDATA

constexpr int SONG_IN_TOTALTOP_MAXIMUM = 1000;
constexpr int PLAY_LOG_MAXIMUM = 10000;

// mode 0 at start-up, 1 when the setup menu closes after a catalogue edit.
void Read_TopData(int mode);
// Records converted from the old five-digit "totaltop.txt"; their number.
int read_total_top_5(TOPDATA* TopData);
// Records of "totaltop_8.txt" (created empty when missing); -1 when it can be neither.
[[nodiscard]] int Open_TotalTop(TOPDATA* TopData);
// Merges the taken play log; *p_TotalTop becomes the new count. True when it held a number.
bool Proc_SongSN(TOPDATA* TopData, int* p_TotalTop);
// Merges songcount logged numbers (9 bytes each); the new record count.
int Proc_TopData(int songcount, const char (*songno)[9], TOPDATA* TopData, int g_TotalTop);
// Index of the record with the 8-digit number at xno, or -1.
int Search_no(const char* xno, const TOPDATA* TopData, int g_TotalTop);
// Replaces "totaltop_8.txt" whole with the records: 0, or -1 (the old file is kept).
[[nodiscard]] int Write_TotalTop(const TOPDATA* TopData, int g_TotalTop);
// Writes the chart files from records in chart order: 0, or -1 when a file cannot be created.
[[nodiscard]] int Make_Top(const TOPDATA* TopData, int g_TotalTop);
// Chart order for qsort: higher count first, then higher number.
int cmp_top(const void* a, const void* b);
