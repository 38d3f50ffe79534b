// Loading the singer editor's table: the data directory's singer file, then the other drives'
// files, each record once by number and once by name, in file order.
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

// Main thread only.
SINGERDATA TVSetup_SingerArray[TVSETUP_SINGER_MAX];
int TVSetup_SingerCount;

namespace {
constexpr const char* SINGER_FILE = "/mnt/vod_tolm/singer_vexo.txt";
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, PANEL = 0xFF0080C0;

bool digit(char c) { return c >= '0' && c <= '9'; }

bool record_valid(const char* r) {
    return (digit(r[0]) || (r[0] >= 'r' && r[0] <= 'z')) && digit(r[1]) && digit(r[2]) && digit(r[3]);
}

// The work array of one load: the records kept, in table order. Released with the load.
using Table = std::vector<SINGERDATA>;

// Appends the valid records of an open file until its end or until the table is full; the
// size is asked first, and a file whose size cannot be learnt is not read.
int append_file(FILE* f, Table& table) {
    if (fseek(f, 0, SEEK_END) != 0) {
        fputs("Error while seeking singer list\n", stderr);
        return 0;
    }
    if (ftell(f) < 0 || fseek(f, 0, SEEK_SET) != 0) {
        fputs("Can't get singer count\n", stderr);
        return 0;
    }
    int added = 0;
    char r[TVSETUP_SINGER_RECORD];
    while ((int)table.size() < TVSETUP_SINGER_MAX && fread(r, 1, sizeof r, f) == sizeof r) {
        if (!record_valid(r)) continue;
        SINGERDATA s{};
        memcpy(&s, r, sizeof r);
        table.push_back(s);
        added++;
    }
    return added;
}

// Keeps the first record of every number, in table order.
void drop_same_numbers(Table& table) {
    std::unordered_set<std::string_view> seen;
    Table kept;
    kept.reserve(table.size());
    for (const SINGERDATA& s : table)
        if (seen.insert(std::string_view(s.sno, 4)).second) kept.push_back(s);
    table.swap(kept);
}

// Keeps one record of every name (the first in table order); empty names are all kept. The
// records keep their order: songs name their singer by name, so one record a name is enough.
void drop_same_names(Table& table) {
    std::unordered_map<std::string_view, size_t> names;  // name -> the record kept
    Table kept;
    kept.reserve(table.size());
    for (size_t i = 0; i < table.size(); i++) {
        const SINGERDATA& s = table[i];
        if (s.sname[0] != 0) {
            const auto [at, fresh] = names.emplace(std::string_view(s.sname, 10), i);
            if (!fresh) {
                DPRINTF(2, "sno = %.4s, sno2 = %.4s", table[at->second].sno, s.sno);
                continue;
            }
        }
        kept.push_back(s);
    }
    table.swap(kept);
}

void show_loading(void) {
    TV_FillSurface(80, 75, 560, 340, PANEL);
    setup_notice_box(215, RED, WHITE, BLACK, LoadAllSingerMsg[0]);
}

void merge_drives(Table& table) {
    const int drives = g_MountCount.load();
    for (int n = 2; n <= drives && (int)table.size() < TVSETUP_SINGER_MAX; n++) {
        char path[96];
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", n, "singer_vexo.txt");
        FILE* f = plat_fopen(path, "rb");
        if (f == nullptr) continue;
        if (append_file(f, table) > 0) drop_same_names(table);
        fclose(f);
        sync();
    }
}
}  // namespace

int singer_category(char sno0) {
    static constexpr char CATEGORY[10] = {0, 1, 2, 3, 4, 3, 4, 5, 6, 7};
    if (digit(sno0)) return CATEGORY[sno0 - '0'];
    if (sno0 >= 'r' && sno0 <= 'z') return CATEGORY[sno0 - 'r' + 1];
    return 0;
}

void TVSetupReadSingerTxt(void) {
    ReadSongTxtFlag = 1;
    g_singer_change = 1;
    show_loading();
    Get_MountCount(0);

    Table table;  // an empty table when the data directory's file is missing
    table.reserve(TVSETUP_SINGER_MAX);
    if (FILE* f = plat_fopen(SINGER_FILE, "rb")) {
        append_file(f, table);
        drop_same_numbers(table);
        drop_same_names(table);
        fclose(f);
        sync();
    } else {
        fprintf(stderr, "Can't open %s ...\n", SINGER_FILE);
    }
    merge_drives(table);

    TVSetup_SingerCount = (int)table.size();
    if (!table.empty()) memcpy(TVSetup_SingerArray, table.data(), table.size() * sizeof table[0]);
    DPRINTF_TRACE(2, "g_TotalSinger = %d", TVSetup_SingerCount);
}
