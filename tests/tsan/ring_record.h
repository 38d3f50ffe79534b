// A play-list record with only its eight-digit number set, for the ring's race tests.
#pragma once
#include <cstdio>
#include <cstring>

#include "core/setup.h"

inline SONGDATA ring_record(int no) {
    SONGDATA s;
    memset(&s, ' ', sizeof s);
    char digits[12];
    snprintf(digits, sizeof digits, "%08d", no);
    memcpy(s.SongNo, digits, 8);
    return s;
}
