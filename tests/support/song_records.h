// Catalogue and ring records of test songs: the eight-digit number, spaces, CR LF.
#pragma once
#include <cstdio>
#include <cstring>

#include "core/setup.h"

inline SONGDATA test_song_record(int no) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    char digits[12];
    snprintf(digits, sizeof digits, "%08d", no);
    memcpy(s.SongNo, digits, 8);
    s.LF[0] = '\r';
    s.LF[1] = '\n';
    return s;
}
