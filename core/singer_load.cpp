// The singer table: the singer files of the data directory and of drives 2 and up, one row
// per name in file order, then the singers the song table names that no file has; written
// for the tablet and indexed by strokes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/catalogue.h"
#include "core/platform_buffer.h"
#include "core/song_data.h"
#include "core/vexo_debug.h"
#include "platform/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/vexo_proc_ir.h"

// Written by the singer loads (main thread, or the marquee thread before start-up ends).
uint16_t g_TotalSinger;

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr int FILE_SINGERS = 19000;  // rows the singer files may fill
constexpr size_t UNIT = 17;          // sno, sname, first spare byte, CR LF
constexpr size_t LOADED_BYTES = 15;

// A row as remembered for restoring an order: its number and name.
struct SingerKey {
    char sno[4];
    char sname[10];
};

// Work memory of one load, taken before any file is read.
struct Work {
    PlatformBuffer table_mem{(size_t)SINGER_TABLE_ROWS * sizeof(SINGERDATA)};
    PlatformBuffer keys_mem{(size_t)SINGER_TABLE_ROWS * sizeof(SingerKey)};
    PlatformBuffer taken_mem{(size_t)SINGER_TABLE_ROWS};
    SINGERDATA* table = table_mem.as<SINGERDATA>();
    SingerKey* keys = keys_mem.as<SingerKey>();  // each row in the remembered order
    bool* taken = taken_mem.as<bool>();
    int remembered = 0;
    bool ready() const { return table && keys && taken; }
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

void remember_order(Work& w) {
    for (int i = 0; i < g_TotalSinger; i++) {
        memcpy(w.keys[i].sno, g_SingerData[i].sno, sizeof w.keys[i].sno);
        memcpy(w.keys[i].sname, g_SingerData[i].sname, sizeof w.keys[i].sname);
    }
    w.remembered = g_TotalSinger;
}

// One row per name, in name order; rows without a name go.
void remove_repeated_names() {
    SINGERDATA* t = g_SingerData;
    std::stable_sort(t, t + g_TotalSinger, [](const SINGERDATA& a, const SINGERDATA& b) { return cmp_singer(&a, &b) < 0; });
    int kept = 0;
    for (int i = 0; i < g_TotalSinger; i++) {
        if (empty_name(t[i]) || (kept > 0 && cmp_singer(&t[kept - 1], &t[i]) == 0)) continue;
        t[kept++] = t[i];
    }
    g_TotalSinger = (uint16_t)kept;
}

// Puts the rows (one per name, in name order) back into the remembered order. A row is
// found by its name and must carry the remembered number too: singers that share a number
// keep their own places, and a name that lost its repeat stays where its survivor was.
void restore_order(Work& w) {
    const int n = g_TotalSinger;
    SINGERDATA* t = g_SingerData;
    memset(w.taken, 0, (size_t)n);
    int out = 0;
    for (int r = 0; r < w.remembered; r++) {
        const SingerKey& key = w.keys[r];
        const SINGERDATA* hit = std::lower_bound(t, t + n, key, [](const SINGERDATA& a, const SingerKey& k) {
            return memcmp(a.sname, k.sname, sizeof a.sname) < 0;
        });
        const long at = hit - t;
        if (at >= n || memcmp(hit->sname, key.sname, sizeof key.sname) != 0 ||
            memcmp(hit->sno, key.sno, sizeof key.sno) != 0 || w.taken[at])
            continue;
        w.taken[at] = true;
        w.table[out++] = *hit;
    }
    memcpy(g_SingerData, w.table, (size_t)out * sizeof(SINGERDATA));
    g_TotalSinger = (uint16_t)out;
}

void add_drive_singers(Work& w) {
    const int drives = g_MountCount;
    for (int k = 2; k <= drives; k++) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/singer_vexo.txt", k);
        FILE* f = open_singer_file(path, false);
        if (f == nullptr) continue;
        const bool added = read_singer_units(f, false) > 0;
        if (added) remember_order(w);
        remove_repeated_names();
        if (added) restore_order(w);
    }
}

// Keeps the file singers that songs name, in the order of the work table, and puts the
// singers only the songs name behind them.
void merge_song_singers(Work& w) {
    const int file_rows = g_TotalSinger;
    memcpy(w.table, g_SingerData, (size_t)file_rows * sizeof(SINGERDATA));
    const int total = get_song_singer(g_SingerData, file_rows);
    const int appended = total - file_rows;

    int kept = 0;
    for (int i = 0; i < file_rows; i++) {
        if (!empty_name(g_SingerData[i])) g_SingerData[kept++] = g_SingerData[i];
    }
    // A number may be shared by several names: a kept row is found by number and name.
    auto by_no_then_name = [](const SINGERDATA& a, const SINGERDATA& b) {
        int c = cmp_singer_no(&a, &b);
        return c != 0 ? c < 0 : cmp_singer(&a, &b) < 0;
    };
    std::sort(g_SingerData, g_SingerData + kept, by_no_then_name);
    // The output overwrites the work rows already visited (placed never passes i).
    SINGERDATA* out = w.table;
    int placed = 0;
    for (int i = 0; i < file_rows && placed < kept; i++) {
        const SINGERDATA row = w.table[i];
        const SINGERDATA* hit = std::lower_bound(g_SingerData, g_SingerData + kept, row, by_no_then_name);
        if (hit != g_SingerData + kept && !by_no_then_name(row, *hit)) out[placed++] = *hit;
    }
    memmove(g_SingerData + placed, g_SingerData + file_rows, (size_t)appended * sizeof(SINGERDATA));
    memcpy(g_SingerData, out, (size_t)placed * sizeof(SINGERDATA));
    g_TotalSinger = (uint16_t)(placed + appended);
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
        write_file(path, bytes, (int)(g_TotalSinger * (width + 2)));
    }
}

// Takes the loading notice of the song-start display off the TV.
void clear_loading_notice() {
    if (g_Marquee_Flag != 4) return;
    const int n = LoadAllSingerMsg[0] ? (int)strlen(LoadAllSingerMsg[0]) : 0;
    MTBox((int16_t)(310 - 12 * n), 215, (int16_t)(24 * n + 130), 265, 0);
}
}  // namespace

void Open_Singer(void) {
    Get_MountCount(0);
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
        remember_order(w);
        remove_repeated_names();
        restore_order(w);
    } else if (g_MountCount < 2) {
        return;
    }
    if (g_MountCount >= 2) add_drive_singers(w);
    DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);

    merge_song_singers(w);
    write_pad_files(w.table);
    DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);
    Get_SongStrokeData();
    clear_loading_notice();
    DPRINTF(3, "g_TotalSinger = %d", g_TotalSinger);
}
