// Charts and the new songs of the drives, loaded into the work table for search type 10.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/classic/song_list_internal.h"

namespace {
int load_chart(char code) {
    char path[128];
    snprintf(path, sizeof path, "%s/%s", "/mnt/vod_tolm", top_string_8[code - '1']);
    const int got = read_song_txt(path, g_SongData_For_Top_Or_Other, WORK_TABLE_ROWS);
    return got > 0 ? got : 0;
}

// Appends one drive's new-song files; returns the new count.
int load_drive_new_songs(int drive, int count) {
    char path[128];
    snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", drive, "NewAddSong_8.txt");
    int got = read_song_txt(path, g_SongData_For_Top_Or_Other + count, WORK_TABLE_ROWS - count);
    if (got > 0) count += got;
    if (count >= WORK_TABLE_ROWS) return count;
    snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", drive, "NewAddSong.txt");
    got = read_song_txt_5(path, g_SongData_For_Top_Or_Other + count, WORK_TABLE_ROWS - count);
    return got > 0 ? count + got : count;
}

// Keeps the first record of every song number, in order.
int drop_repeats(SONGDATA* songs, int count) {
    int kept = 0;
    for (int i = 0; i < count; i++) {
        bool seen = false;
        for (int k = 0; k < kept && !seen; k++) seen = memcmp(songs[k].SongNo, songs[i].SongNo, sizeof songs[i].SongNo) == 0;
        if (!seen) songs[kept++] = songs[i];
    }
    return kept;
}

int load_new_songs() {
    Get_MountCount(0);
    const int drives = g_MountCount.load();
    int count = 0;
    for (int k = 1; k <= drives && count < WORK_TABLE_ROWS; k++) {
        char catalogue[64];
        snprintf(catalogue, sizeof catalogue, "/mnt/net%d/vod_tolm/song_vexo.txt", k);
        if (plat_access(catalogue, F_OK) == 0) count = load_drive_new_songs(k, count);
    }
    return drop_repeats(g_SongData_For_Top_Or_Other, count);
}
}  // namespace

int song_list_load_work_table(char code) {
    if (code >= '1' && code <= '9') return load_chart(code);
    if (code == ';') return load_new_songs();
    return 0;  // the pages set no other code
}
