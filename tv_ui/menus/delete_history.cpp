// The deletion history as a song-list window: the five-digit history file, then the
// eight-digit one, read as one sequence of records.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/menus/tv_lists.h"

namespace {
constexpr const char* HISTORY_DIR = "/mnt/net1/vod_tolm/%s";
constexpr long SHORT_RECORD = sizeof(SONGDATA_5);
constexpr long LONG_RECORD = sizeof(SONGDATA_8);

long file_size(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 ? (long)st.st_size : -1;
}

// Records of the five-digit file from record first on, each behind "000"; the rows read.
int read_short(const char* path, long first) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        fprintf(stderr, "Can't open %s\n", path);
        return 0;
    }
    int rows = 0;
    if (fseek(fp, first * SHORT_RECORD, SEEK_SET) == 0) {
        char record[SHORT_RECORD];
        while (rows < TV_LIST_WINDOW && fread(record, 1, sizeof record, fp) == sizeof record) {
            memcpy(g_SongList[rows].SongNo, "000", 3);
            memcpy((char*)&g_SongList[rows] + 3, record, sizeof record);
            rows++;
        }
    }
    fclose(fp);
    return rows;
}

// Appends records of the eight-digit file from record first on behind row rows.
int read_long(const char* path, long first, int rows) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        fprintf(stderr, "Can't open %s\n", path);
        return rows;
    }
    if (fseek(fp, first * LONG_RECORD, SEEK_SET) == 0) {
        SONGDATA_8 record;
        while (rows < TV_LIST_WINDOW && fread(&record, 1, sizeof record, fp) == sizeof record)
            song_txt_8_2_medium(&g_SongList[rows++], &record);
    }
    fclose(fp);
    return rows;
}
}  // namespace

void tv_delete_history_window(void) {
    char short_path[64], long_path[64];
    snprintf(short_path, sizeof short_path, HISTORY_DIR, "del_historylist.txt");
    snprintf(long_path, sizeof long_path, HISTORY_DIR, "del_historylist_8.txt");
    const long window_first = (long)TV_LIST_WINDOW * SongAPage;
    const long size = file_size(short_path);
    int rows = 0;
    if (size > window_first * SHORT_RECORD) rows = read_short(short_path, window_first);
    if (rows < TV_LIST_WINDOW) {
        const long m = size > 0 ? size / SHORT_RECORD : 0;
        rows = read_long(long_path, m < window_first ? window_first - m : 0, rows);
    }
    SongListCount = rows;
}
