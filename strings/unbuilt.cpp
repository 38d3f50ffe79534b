// UI text tables that are not filled yet: the active tables exist with no texts in them.
#include "strings/ui_tables.h"

const char* msg[43];
const char* SingerMenu[10];
const char* LangMenu[12];
const char* ChineseMenu[9];
const char* SongTypeMenu[9];
const char* DanceMenu[8];
