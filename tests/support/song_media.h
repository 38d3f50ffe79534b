// Media files of test songs on drive 1 (empty: the drive search goes by names), so that the songs
// can play; at least one drive is counted.
#pragma once
#include <cstring>
#include <string>

#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "support/test_root.h"

inline void put_song_media(const TestRoot& root, const SONGDATA* songs, int count) {
    for (int i = 0; i < count; i++) {
        char no[9], path[SONG_PATH_MAX];
        memcpy(no, songs[i].SongNo, 8);
        no[8] = '\0';
        if (get_song_path_by_no(1, no, path) == 0) root.write(std::string(path) + ".mpg", "");
    }
    if (g_MountCount < 1) g_MountCount = 1;
}
