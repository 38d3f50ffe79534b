// Loading the catalogue tables from the list files (the song loads Update_SongFile, Open_Song
// and read_cloud_song_list are declared in core/setup.h), the singer table, the stroke index
// and the tablet copies ("pad_" files) of the data directory.
//
// Threads: the loads run on the main thread, except the start-up Open_Singer, which runs on
// the marquee thread while start-up goes on; it changes only the singer table and the stroke
// index, which nothing reads before start-up has waited for it. The song table is left in
// catalogue order and is not reordered by the singer load.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/setup.h"

// Number of rows of g_SingerData.
extern uint16_t g_TotalSinger;

// Stroke keys: 10 bytes per song row (g_local_song_cnt + g_CloudCount rows, the order of
// g_SongData) in g_StrokeSong, 5 per singer row in g_StrokeSinger; '0' + strokes of each
// leading Chinese character, zero-filled. Rebuilt under stroke_muex; readers on the main
// thread take no lock.
constexpr int STROKE_SONG_KEY = 10;
constexpr int STROKE_SINGER_KEY = 5;
extern std::mutex stroke_muex;

// Rebuilds both stroke tables from "/mnt/vod_tolm/font/sdic.dat". 0, or -1 when the
// dictionary cannot be opened (the tables are then all zero).
int Get_SongStrokeData(void);
// A catalogue edit that placed song at row: the keys of the moved rows from row on go one row
// up and row gets song's key, computed from the dictionary; the table grows to rows rows
// (the song rows after the edit) when it was smaller. Under stroke_muex.
void stroke_song_insert(uint32_t row, uint32_t moved, uint32_t rows, const SONGDATA* song);
// A catalogue edit that removed row from a table of rows rows: the keys behind it move down.
void stroke_song_remove(uint32_t row, uint32_t rows);
// '0' plus the strokes of one GBK code, or 0 when the dictionary has no byte for it.
char Get_GBKStroke(unsigned short gbk_code, FILE* fp);

// Tests: the next Open_Song counts as the first since the program started.
void catalogue_reset_first_load(void);
// Whether the song drives changed since the last Open_Song, with g_MountCount refreshed: a drive
// whose lists gave songs is no longer counted, or a drive counted since has song lists. Drives
// without songs that come or go change nothing (and are not looked at again). Main thread.
bool catalogue_drives_changed(void);

// Loads the singer table from the singer files of the data directory and drives 2 and up,
// adds the singers only the songs name, writes the tablet copies and rebuilds the strokes.
void Open_Singer(void);

