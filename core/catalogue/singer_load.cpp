// The singer table: the singer files of the data directory and of drives 2 and up, one row
// per name in file order, then the singers the song table names that no file has; written
// for the tablet and indexed by strokes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/catalogue/catalogue.h"
#include "core/platform_buffer.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/marquee.h"
#include "core/setup.h"
#include "tv_ui/play_list.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"

// Written by the singer loads (main thread, or the marquee thread before start-up ends).
uint16_t g_TotalSinger;

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr int FILE_SINGERS = 19000;  // rows the singer files may fill
constexpr size_t UNIT = 17;          // sno, sname, first spare byte, CR LF
constexpr size_t LOADED_BYTES = 15;

// Work memory of one load, taken before any file is read.
struct Work {
    PlatformBuffer table_mem{(size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA)};
    PlatformBuffer names_mem{(size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA::sname)};
    PlatformBuffer order_mem{(size_t)SINGER_TABLE_ROWS * 4};
    PlatformBuffer place_mem{(size_t)SINGER_TABLE_ROWS * 4};
    SINGERDATA* table = table_mem.as<SINGERDATA>();
    uint8_t* names = names_mem.as<uint8_t>();
    uint32_t* order = order_mem.as<uint32_t>();
    uint32_t* place = place_mem.as<uint32_t>();
    bool ready() const { return table && names && order && place; }
};

bool empty_name(const SINGERDATA& s) { return s.sname[0] == 0; }

bool digit(char c) { return c >= '0' && c <= '9'; }

bool sno_ok(const char* sno) {
    return (digit(sno[0]) || (sno[0] >= 'r' && sno[0] <= 'z')) && digit(sno[1]) && digit(sno[2]) && digit(sno[3]);
}

// "x999" with no name (or ten blanks) stands for an empty slot of the singer editors.
bool placeholder(const char* unit) {
    if (memcmp(unit + 1, "999", 3) != 0) return false;
    const char* name = unit + 4;
    return name[0] == 0 || memcmp(name, "          ", 10) == 0;
}

// Opens a singer file and checks that its length can be told; null (logged) otherwise.
FILE* open_singer_file(const char* path, bool name_in_log) {
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) {
        DPRINTF(2, "Can't open %s", path);
        return nullptr;
    }
    const char* failure = nullptr;
    if (fseek(f, 0, SEEK_END) != 0) {
        failure = "Error while seeking %s";
    } else if (ftell(f) < 0) {
        failure = name_in_log ? "Can't get singer count %s" : "Can't get singer count";
    } else if (fseek(f, 0, SEEK_SET) != 0) {
        failure = "Error while seeking %s";
    }
    if (failure == nullptr) return f;
    DPRINTF(2, failure, path);
    fclose(f);
    sync();
    return nullptr;
}

// Appends the file's singers behind the rows held, up to FILE_SINGERS; the rows added.
int read_singer_units(FILE* f, bool skip_placeholders) {
    char unit[UNIT];
    int added = 0;
    while (g_TotalSinger < FILE_SINGERS && fread(unit, 1, UNIT, f) == UNIT) {
        if (!sno_ok(unit) || (skip_placeholders && placeholder(unit))) continue;
        SINGERDATA& row = g_SingerData[g_TotalSinger++];
        memcpy(&row, unit, LOADED_BYTES);
        memset(row.spare + 1, ' ', sizeof row.spare - 1);
        memcpy(row.lf, "\r\n", 2);
        song_singer_to_upper(row.sname, sizeof row.sname);
        added++;
    }
    fclose(f);
    sync();
    return added;
}

// w.order: the first n rows of t in name order (rows of equal names keep their order).
void order_by_name(Work& w, const SINGERDATA* t, int n) {
    for (int i = 0; i < n; i++) memcpy(w.names + (size_t)i * sizeof t[i].sname, t[i].sname, sizeof t[i].sname);
    order_by_keys(w.names, sizeof t[0].sname, n, w.order);
}

// One row per name, the first of its name; rows without a name go. The rows kept stay in
// their order, or come out in name order.
void remove_repeated_names(Work& w, bool keep_order) {
    SINGERDATA* t = g_SingerData;
    const int n = g_TotalSinger;
    order_by_name(w, t, n);
    uint8_t* keep = (uint8_t*)w.place;
    memset(keep, 0, (size_t)n);
    for (int k = 0; k < n; k++) {
        const SINGERDATA& row = t[w.order[k]];
        if (empty_name(row) || (k > 0 && cmp_singer(&t[w.order[k - 1]], &row) == 0)) continue;
        keep[w.order[k]] = 1;
    }
    int out = 0;
    for (int k = 0; k < n; k++) {
        const uint32_t i = keep_order ? (uint32_t)k : w.order[k];
        if (keep[i]) w.table[out++] = t[i];
    }
    memcpy(t, w.table, (size_t)out * sizeof(SINGERDATA));
    g_TotalSinger = (uint16_t)out;
}

void add_drive_singers(Work& w) {
    const int drives = g_MountCount;
    for (int k = 2; k <= drives; k++) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/singer_vexo.txt", k);
        // A drive without a singer list (a stick of songs, a new disk) adds nobody: no failure.
        if (!plat_exists(path)) continue;
        FILE* f = open_singer_file(path, false);
        if (f == nullptr) continue;
        // A file that adds nobody leaves the table in name order.
        const bool added = read_singer_units(f, false) > 0;
        remove_repeated_names(w, added);
    }
}

// Keeps the file singers that songs name, in their order, and puts the singers only the
// songs name behind them. The rows go to the derivation in name order, the order it works
// in, so that each row's place there is known without a search (the names are distinct).
void merge_song_singers(Work& w) {
    SINGERDATA* t = g_SingerData;
    const int file_rows = g_TotalSinger;
    memcpy(w.table, t, (size_t)file_rows * sizeof(SINGERDATA));
    order_by_name(w, w.table, file_rows);
    for (int k = 0; k < file_rows; k++) {
        t[k] = w.table[w.order[k]];
        w.place[w.order[k]] = (uint32_t)k;
    }
    const int total = get_song_singer(t, file_rows);
    const int appended = total - file_rows;
    int kept = 0;
    for (int i = 0; i < file_rows; i++) {
        const SINGERDATA& row = t[w.place[i]];
        if (!empty_name(row)) w.table[kept++] = row;
    }
    memmove(t + kept, t + file_rows, (size_t)appended * sizeof(SINGERDATA));
    memcpy(t, w.table, (size_t)kept * sizeof(SINGERDATA));
    g_TotalSinger = (uint16_t)(kept + appended);
}

void write_pad_files(SINGERDATA* scratch) {
    char* bytes = (char*)scratch;
    char path[64];
    for (size_t width : {(size_t)19, LOADED_BYTES}) {
        for (int i = 0; i < g_TotalSinger; i++) {
            memcpy(bytes + i * (width + 2), &g_SingerData[i], width);
            memcpy(bytes + i * (width + 2) + width, "\r\n", 2);
        }
        snprintf(path, sizeof path, width == 19 ? "%s/pad_singer_vexo_w.txt" : "%s/pad_singer_vexo.txt", DATA_DIR);
        write_tablet_copy(path, bytes, (int)(g_TotalSinger * (width + 2)), true);
    }
}

}  // namespace

void Open_Singer(void) {
    Get_MountCount(0);
    // The table keeps its block of 25 000 rows for good: the files fill at most 19 000 and the
    // songs' singers the rest, on every load.
    if (g_SingerData == nullptr) {
        NEXUS_MemoryAllocationSettings settings;
        NEXUS_Memory_GetDefaultAllocationSettings(&settings);
        NEXUS_Memory_Allocate((size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA), &settings, (void**)&g_SingerData);
    }
    Work w;
    if (!w.ready() || g_SingerData == nullptr) {
        DPRINTF(2, "no memory to load the singers");
        return;
    }
    char path[64];
    snprintf(path, sizeof path, "%s/singer_vexo.txt", DATA_DIR);
    if (FILE* f = open_singer_file(path, true)) {
        g_TotalSinger = 0;
        read_singer_units(f, true);
        DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);
        remove_repeated_names(w, true);
    } else if (g_MountCount < 2) {
        return;
    }
    if (g_MountCount >= 2) add_drive_singers(w);
    DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);

    merge_song_singers(w);
    write_pad_files(w.table);
    DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);
    Get_SongStrokeData();
    marquee_clear_loading_notice();
    DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);
}
