// The chart files: whole catalogue rows of the charted songs, one file per chart kind.
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/log/top_data.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";

// Indexes into top_string_8 and the row limit of each chart file.
enum { kLang1 = 0, kNew = 5, kMode = 6, kOther = 7, kAll = 8, kCharts = 9 };
constexpr int kLimit[kCharts] = {200, 200, 200, 200, 200, 1000, 200, 200, 1000};
// The order of creation: the overall chart, the five languages, then the rest.
constexpr int kOpenOrder[kCharts] = {kAll, 0, 1, 2, 3, 4, kOther, kMode, kNew};

// A chart's new file, written beside the old one; it takes the chart's name only when every
// chart is whole on the disk.
struct Chart {
    std::unique_ptr<SafeFileWriter> out;
    int rows = 0;
};

void chart_path(char* out, size_t n, int chart) { snprintf(out, n, "%s/%s", DATA_DIR, top_string_8[chart]); }

void add_row(Chart& c, int chart, const SONGDATA& song) {
    if (c.rows >= kLimit[chart]) return;
    if (c.out->write(&song, sizeof song)) c.rows++;
}
}  // namespace

int Make_Top(const TOPDATA* TopData, int g_TotalTop) {
    char path[128], ori[160];
    chart_path(path, sizeof path, kAll);
    snprintf(ori, sizeof ori, "%s.ori", path);
    if (copy_file(ori, path) != 0) DPRINTF(1, "%s not kept as %s", path, ori);
    Chart charts[kCharts];
    for (int chart : kOpenOrder) {
        chart_path(path, sizeof path, chart);
        charts[chart].out = std::make_unique<SafeFileWriter>(path);
        if (charts[chart].out->file() == nullptr) {
            DPRINTF(1, "%s not written: every chart left as it was", path);
            return -1;
        }
    }
    VGA_3th_NewSong_Top();
    const int new_count = g_SongData_For_Top_Or_Other != nullptr ? VGA_SongListCount : 0;
    for (int i = 0; i < g_TotalTop; i++) {
        const char* no = TopData[i].songno;
        const int at = search_song_by_no(g_SongData, (int)g_local_song_cnt, no);
        if (at >= 0) {
            const SONGDATA& song = g_SongData[at];
            add_row(charts[kAll], kAll, song);
            const char lang = song.Language;
            const int by_lang = lang >= '1' && lang <= '5' ? kLang1 + (lang - '1') : kOther;
            add_row(charts[by_lang], by_lang, song);
            if (song.SongMode == '1') add_row(charts[kMode], kMode, song);
        }
        const int fresh = search_song_by_no(g_SongData_For_Top_Or_Other, new_count, no);
        if (fresh >= 0) add_row(charts[kNew], kNew, g_SongData_For_Top_Or_Other[fresh]);
    }
    // The charts change together or not at all: one that fell short keeps every chart as it was.
    for (int chart : kOpenOrder) {
        if (charts[chart].out->prepare() != 0) {
            chart_path(path, sizeof path, chart);
            DPRINTF(2, "%s not written: every chart left as it was", path);
            return -1;
        }
    }
    int result = 0;
    for (int chart : kOpenOrder) result = charts[chart].out->commit() == 0 ? result : -1;
    sync();
    return result;
}
