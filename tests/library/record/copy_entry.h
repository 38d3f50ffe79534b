// An entry of the recording list the copy tests fill: number 00500000 + i, a song of type 1 in
// language 1 with one channel, original tone, marked.
#pragma once
#include <cstdio>
#include <cstring>

#include "library/add_song.h"

inline void copy_test_entry(int i) {
    SONGDATA& e = COPYDATA[i];
    memset(&e, ' ', sizeof e);
    char no[12];
    snprintf(no, sizeof no, "%08d", 500000 + i);
    memcpy(e.SongNo, no, 8);
    e.SongType = '1';
    e.Language = 1;
    e.SongCnt = 1;
    e.SongTone = 'O';
    e.LF[0] = 'A';
    e.LF[1] = 0;
}
