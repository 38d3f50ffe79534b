// A singer added to the singer table and to the data directory's singer list, numbered within
// its category after every singer the lists already hold.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/record/song_entry.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/setup_menu.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr size_t LINE = 17;  // sno 4, name 10, initial 1, CR LF
constexpr int NUMBERS = 1000;
constexpr char OWN_LIST[] = "/mnt/vod_tolm/singer_vexo.txt";

// Reads one singer list: false when a line has the name (the singer is listed already).
// Numbers of the category's lines are marked in used.
bool scan_list(FILE* f, const char name[10], char category, bool (&used)[NUMBERS]) {
    char line[LINE];
    while (fread(line, 1, LINE, f) == LINE) {
        if (memcmp(line + 4, name, 10) == 0) return false;
        if (line[0] != category) continue;
        int number = 0;
        bool digits = true;
        for (int k = 1; k < 4; k++) {
            digits = digits && isdigit((unsigned char)line[k]);
            number = number * 10 + (line[k] - '0');
        }
        if (digits) used[number] = true;
    }
    return true;
}

// Every list: false when one lists the name or the routine must end for a missing own list.
bool scan_lists(const char name[10], char category, bool (&used)[NUMBERS]) {
    const int drives = g_MountCount;
    for (int k = 1; k <= (drives > 1 ? drives : 1); k++) {
        char path[64];
        if (k == 1)
            snprintf(path, sizeof path, "%s", OWN_LIST);
        else
            snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/singer_vexo.txt", k);
        FILE* f = plat_fopen(path, "rb");
        if (f == nullptr) {
            fprintf(stderr, "Can't open %s ...\n", path);
            if (drives <= 1) return false;
            continue;
        }
        const bool unlisted = scan_list(f, name, category, used);
        fclose(f);
        if (!unlisted) return false;
    }
    return true;
}
}  // namespace

void Insert_Singer(unsigned char* new_singer, unsigned char new_country, unsigned char* new_singer_word) {
    if (new_singer == nullptr || new_singer[0] == '\0' || g_SingerData == nullptr) return;
    char name[10];
    memset(name, ' ', sizeof name);
    memcpy(name, new_singer, strnlen((const char*)new_singer, sizeof name));
    if (memcmp(name, "          ", sizeof name) == 0) return;
    for (int i = 0; i < g_TotalSinger; i++)
        if (memcmp(g_SingerData[i].sname, name, sizeof name) == 0) return;
    if (g_TotalSinger >= SINGER_TABLE_ROWS) return;
    const char category = (char)('0' + (new_country > 9 ? 0 : new_country));
    bool used[NUMBERS] = {};
    if (!scan_lists(name, category, used)) return;
    int number = 0;
    while (number < NUMBERS && used[number]) number++;
    if (number == NUMBERS) return;

    SINGERDATA row;
    memset(&row, ' ', sizeof row);
    char sno[8];
    snprintf(sno, sizeof sno, "%c%03d", category, number);
    memcpy(row.sno, sno, sizeof row.sno);
    memcpy(row.sname, name, sizeof name);
    row.spare[0] = (char)toupper(new_singer_word != nullptr ? new_singer_word[0] : ' ');
    memcpy(row.lf, "\r\n", 2);
    {
        CatalogueEdit edit(g_catalogue_lock);
        g_SingerData[g_TotalSinger] = row;
        g_TotalSinger = (uint16_t)(g_TotalSinger + 1);
    }
    ReadSongTxtFlag = 1;
    g_singer_change = 1;
    char line[LINE];
    memcpy(line, &row, 15);
    memcpy(line + 15, "\r\n", 2);
    // The row is in use until the singers are read again; a list that did not take it (logged)
    // does not offer it after that.
    if (safe_append_file(OWN_LIST, line, LINE) != 0) DPRINTF(2, "Can't write %s", OWN_LIST);
}
