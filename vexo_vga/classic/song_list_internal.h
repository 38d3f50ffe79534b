// Helpers the song and singer list builders share.
#pragma once
#include <cstddef>

#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vexo_vga.h"

// ASCII lower case of one byte; other bytes unchanged.
inline char song_list_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Typed initials against the initials field of a record (SongWord, or SingerWord while the
// search looks at singers), lower-cased; a prefix, or anywhere with the SearchSong setting.
struct InitialsQuery {
    size_t offset;
    int size;
    int len;
    bool anywhere;
};

inline InitialsQuery initials_query(int length) {
    const bool singer = Ftp_Search_Type == 1;
    return {singer ? offsetof(SONGDATA, SingerWord) : offsetof(SONGDATA, SongWord),
            singer ? (int)sizeof(SONGDATA::SingerWord) : (int)sizeof(SONGDATA::SongWord), length,
            g_basic_setting.SearchSong != 0};
}

inline bool initials_match(const SONGDATA& r, const InitialsQuery& q) {
    if (q.len > q.size || q.len < 0) return false;
    const char* field = (const char*)&r + q.offset;
    const int last_start = q.anywhere ? q.size - q.len : 0;
    for (int start = 0; start <= last_start; start++) {
        int k = 0;
        while (k < q.len && song_list_lower(field[start + k]) == g_VGA_Spare_Input[k]) k++;
        if (k == q.len) return true;
    }
    return false;
}

// Loads g_SongData_For_Top_Or_Other with the chart of code ('1'..'9') or, for ';', the new songs
// of all drives, without repeats; returns the records loaded (0 for any other code).
int song_list_load_work_table(char code);
