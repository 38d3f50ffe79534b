// The words that a song has no file: row 0 the TV's notice that an ordered song cannot be played
// now, row 1 the song list restore's count of restored songs without a file (its "%d").
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<2> song_missing_msg;
extern StringSource<2> csong_missing_msg, esong_missing_msg;
