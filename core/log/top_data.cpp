// Play totals: the play log folded into "totaltop_8.txt", then the charts rebuilt from them.
#include "core/log/top_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <memory>

#include "core/catalogue/song_data.h"
#include "core/log/play_log.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "platform/host/plat_fs.h"

namespace {
// Turns logged plays into per-song totals and has the charts rewritten from them. Read_TopData
// drives a run: it converts the five-digit totals if the current file is missing, takes the play
// log aside, loads the totals, merges the plays, sorts, saves, and passes the sorted table to
// Make_Top. The records stay in one table that the helpers fill in place, with the record count
// passed along beside it. Counts and song numbers are fixed-width digit text without a terminator
// between them, so records are compared and copied as raw bytes.
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

void data_path(char* out, size_t n, const char* name) { snprintf(out, n, "%s/%s", DATA_DIR, name); }

// Zero padding keeps the width at eight digits, so 12 is stored as "00000012". cmp_top relies on
// this to order counts as text; it holds up to 99999999.
void set_count(TOPDATA& r, unsigned long count) {
    char text[16];
    snprintf(text, sizeof text, "%08lu", count);
    memcpy(r.pcount, text, 8);
}

// The digits are copied out first because the song number follows them directly, and strtoul would
// read on into it.
unsigned long count_of(const TOPDATA& r) {
    char text[9];
    memcpy(text, r.pcount, 8);
    text[8] = '\0';
    return strtoul(text, nullptr, 10);
}
}  // namespace

int Search_no(const char* xno, const TOPDATA* TopData, int g_TotalTop) {
    for (int i = 0; i < g_TotalTop; i++) {
        if (memcmp(TopData[i].songno, xno, 8) == 0) return i;
    }
    return -1;
}

// The 16 bytes are the count followed by the song number. Swapping a and b gives descending order:
// "00000012" sorts before "00000003".
int cmp_top(const void* a, const void* b) { return memcmp(b, a, 16); }

int read_total_top_5(TOPDATA* TopData) {
    char path[64];
    data_path(path, sizeof path, "totaltop.txt");
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return 0;
    int count = 0;
    uint8_t old[16];
    while (count < SONG_IN_TOTALTOP_MAXIMUM && fread(old, 1, sizeof old, fp) == sizeof old) {
        TOPDATA r;
        memcpy(r.pcount, old, 8);
        memcpy(r.songno, "000", 3);
        // Old records are 16 bytes: the count, then eight bytes starting with the five-digit
        // number. These land behind the "000" prefix, so 12345 becomes 00012345, and the remaining
        // three fill the end of the record.
        memcpy((char*)&r + 11, old + 8, 8);
        if (!song_no_legal(r.songno + 3, 5)) {
            DPRINTF(2, "%.5s", r.songno + 3);
            continue;
        }
        if (Search_no(r.songno, TopData, count) >= 0) continue;
        TopData[count++] = r;
    }
    fclose(fp);
    return count;
}

int Open_TotalTop(TOPDATA* TopData) {
    char path[64];
    data_path(path, sizeof path, "totaltop_8.txt");
    FILE* fp = plat_fopen(path, "r");
    // A file created here is empty, so the loop reads nothing and the result is 0, not -1.
    if (fp == nullptr) fp = plat_fopen(path, "w+");
    if (fp == nullptr) {
        DPRINTF(2, "open %s fail", path);
        return -1;
    }
    int count = 0;
    TOPDATA r;
    while (count < SONG_IN_TOTALTOP_MAXIMUM && fread(&r, 1, sizeof r, fp) == sizeof r) {
        // A skipped record does not advance count. Of two records with the same number the first
        // stays, which in a sorted file is the one with the higher count.
        if (!song_no_legal(r.songno, 8) || Search_no(r.songno, TopData, count) >= 0) continue;
        TopData[count++] = r;
    }
    fclose(fp);
    return count;
}

int Proc_TopData(int songcount, const char (*songno)[9], TOPDATA* TopData, int g_TotalTop) {
    for (int i = 0; i < songcount; i++) {
        const int at = Search_no(songno[i], TopData, g_TotalTop);
        if (at >= 0) {
            // New songs join the table at once, so a number logged twice in one run is added with
            // 1 and then raised to 2 here. A full table still counts the songs it already holds.
            set_count(TopData[at], count_of(TopData[at]) + 1);
        } else if (g_TotalTop < SONG_IN_TOTALTOP_MAXIMUM) {
            TOPDATA& r = TopData[g_TotalTop++];
            set_count(r, 1);
            memcpy(r.songno, songno[i], 8);
            r.songno[8] = 0x00;
            r.LF[0] = 0x0D;
            r.LF[1] = 0x0A;
        } else {
            DPRINTF(2, "g_TotalTop(%d) >= SONG_IN_TOTALTOP_MAXIMUM(%d) !!!", g_TotalTop, SONG_IN_TOTALTOP_MAXIMUM);
        }
    }
    return g_TotalTop;
}

bool Proc_SongSN(TOPDATA* TopData, int* p_TotalTop) {
    char path[128];
    play_log_taken_path(path, sizeof path);
    FILE* fp = plat_fopen(path, "r");
    if (fp == nullptr) {
        DPRINTF(2, "Can't open %s", path);
        return false;
    }
    // Room for 10000 numbers of 9 bytes, 90000 bytes in all, is taken from the heap instead of the
    // stack.
    auto logged = std::make_unique<char[][9]>(PLAY_LOG_MAXIMUM);
    int songcount = 0;
    char number[8];
    while (songcount < PLAY_LOG_MAXIMUM && fread(number, 1, sizeof number, fp) == sizeof number) {
        if (!song_no_legal(number, 8)) {
            DPRINTF(2, "songcount = %d => %.8s is 00000 !!!", songcount, number);
            continue;
        }
        memcpy(logged[songcount], number, 8);
        logged[songcount][8] = 0x00;
        songcount++;
    }
    fclose(fp);
    DPRINTF(3, "g_TotalTop = %d, songcount = %d", *p_TotalTop, songcount);
    *p_TotalTop = Proc_TopData(songcount, logged.get(), TopData, *p_TotalTop);
    return songcount > 0;
}

int Write_TotalTop(const TOPDATA* TopData, int g_TotalTop) {
    char path[64];
    data_path(path, sizeof path, "totaltop_8.txt");
    return safe_replace_file(path, TopData, (size_t)g_TotalTop * sizeof(TOPDATA)) == SAFE_FILE_OK ? 0 : -1;
}

void Read_TopData(int mode) {
    static TOPDATA TopData[SONG_IN_TOTALTOP_MAXIMUM];  // main thread only
    char path[64];
    data_path(path, sizeof path, "totaltop_8.txt");
    bool converted = false;
    // This check must come before Open_TotalTop, which creates the missing file and would hide
    // that the old totals still need converting.
    if (!plat_exists(path)) {
        const int count = read_total_top_5(TopData);
        converted = count >= 1 && Write_TotalTop(TopData, count) == 0;
    }
    char log_path[128];
    play_log_taken_path(log_path, sizeof log_path);
    // The log is taken aside first, so a play counted meanwhile waits for the next rebuild.
    const bool have_log = play_log_take();
    if (!have_log) {
        DPRINTF(3, "SongSN[%s] not found", log_path);
        // At start-up, nothing new means the charts still match the totals. Mode 1 goes on without
        // plays, because the rows Make_Top copies come from the catalogue.
        if (mode == 0 && !converted) return;
    }
    int total = Open_TotalTop(TopData);
    DPRINTF(3, "g_TotalTop = %d\n", total);
    if (total == -1) return;
    const bool counted = have_log && Proc_SongSN(TopData, &total);
    if (!counted && mode == 0 && !converted) return;
    DPRINTF(3, "g_TotalTop = %d\n", total);
    // Make_Top adds rows in table order and stops at each chart's limit, so without the sort the
    // wrong songs would be cut.
    qsort(TopData, (size_t)total, sizeof(TOPDATA), cmp_top);
    const bool saved = Write_TotalTop(TopData, total) == 0;
    DPRINTF(3, "Make Top");
    // The plays are removed only once the totals that hold them are on the disk.
    if (saved) {
        if (have_log) {
            plat_remove(log_path);
            sync();
            printf("%s %d : remove %s\n", __FILE_NAME__, __LINE__, log_path);
        }
    } else {
        // The totals' writer said why; the plays stay for the next count.
        DPRINTF(1, "the plays of %s stay for the next count", log_path);
    }
    // Runs even when saving failed, as the table in memory already includes the new plays.
    if (Make_Top(TopData, total) != 0) DPRINTF(1, "the charts stay as they were until the next count");
}
