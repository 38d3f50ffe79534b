// The smaller files of the data directory read at start-up: song-disk version, skin
// directories, MP3 background videos, pinyin dictionary, personal message, the F9 list and
// the public-play list. The functions are declared with the settings in core/setup.h.
#pragma once
#include <cstdint>

#include "core/setup.h"

constexpr int VGA_BG_MAX = 128;
constexpr int MP3BG_MAX = 200;
constexpr int MESSAGE_LINES = 5;
constexpr int MESSAGE_LINE_BYTES = 20;
constexpr int PUBLIC_PLAY_ENTRIES = 100;
constexpr int F9_MAX = 100;
// The public-play file: switch, volume and 100 entries of 10 bytes.
constexpr long PUBLIC_FILE_BYTES = 2 + PUBLIC_PLAY_ENTRIES * (long)sizeof(MULTI_PUBLICPLAY);

// Main thread only (start-up and the setup pages).
extern char HDD_VER[16];
extern unsigned char VGA_BG[VGA_BG_MAX];  // entry i holds i + 1: the skin directory img<i+1>
extern unsigned char g_VGA_BG_Count;
extern char g_mp3bg_path[256];
extern char g_mp3_save_name[MP3BG_MAX][4];  // three characters and a NUL
extern short g_mp3bg_count;
extern unsigned char roman_flag;
extern char Message[MESSAGE_LINES][MESSAGE_LINE_BYTES + 1];
extern char F9_TXT[F9_MAX][9];
extern unsigned F9_Count;
// Public play: written by the main thread (start-up, setup menu) and by the next-song thread
// through Save_PublicSetting; no lock guards them.
extern MULTI_PUBLICPLAY MultiPlayList[PUBLIC_PLAY_ENTRIES];
extern unsigned char Multi_PublicPlay_FindSong_Flag[PUBLIC_PLAY_ENTRIES];
// The next public-play entry: the next-song thread advances it.
extern unsigned char PublicPlay_Order;

void Read_MP3Background(void);
// 0, or -1 when the public-play file could not be replaced (the old file stays whole; logged).
[[nodiscard]] int Save_PublicSetting(int mode);
