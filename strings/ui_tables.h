// The active UI text tables that the TV text drawing compares and draws: arrays of pointers
// to GBK texts, switched to the UI language by Change_Message (main thread); other threads only
// read them. A row stays null until the tables are filled.
#pragma once

extern const char* msg[43];
extern const char* SingerMenu[10];
extern const char* LangMenu[12];
extern const char* ChineseMenu[9];
extern const char* SongTypeMenu[9];
extern const char* DanceMenu[8];
