// The closing step of the deletion from the TV song lists: the deleted songs leave every
// drive's lists in one pass a file, their history is written, the catalogue is loaded again.
// Main thread.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
// A song whose media the list deletion removed: bit 5 of the mark byte, bits 6 and 7 clear.
bool marked_deleted(const SONGDATA& song) { return ((uint8_t)song.Reserved[1] >> 5) == 1; }

void show_wait_box(void) {
    MTBox(184, 180, 536, 290, 0xFFFF0000);
    for (int r = 0; r < 2; r++) {
        const char* text = SMARTDELETESONG_MSG[41 + r];
        if (text == nullptr) continue;
        const int x = 184 + (352 - 24 * (int)strlen(text)) / 2;
        show_str48((uint16_t)std::max(x, 184), (uint16_t)(185 + 50 * r), 0xFFFFFFFF, 0xFF000000, text);
    }
    Shwo_TVContentOnHDSurface();
}

FILE* open_history(const char* name) {
    char path[80];
    snprintf(path, sizeof path, "%s/%s", DELETE_HISTORY_DIR, name);
    return plat_fopen(path, "ab");
}

// The deleted songs, sorted by number, with the five-digit ones (which sort first) counted.
std::vector<SONGDATA> gather_deleted(FILE* history5, int* five_count) {
    std::vector<SONGDATA> gone;
    for (uint32_t i = 0; i < g_local_song_cnt; i++) {
        const SONGDATA& song = g_SongData[i];
        if (!marked_deleted(song)) continue;
        if (is_song_no_head_0(song.SongNo) && history5 != nullptr) {
            char entry[sizeof(SONGDATA_5)];
            memcpy(entry, (const char*)&song + 3, sizeof entry);
            entry[sizeof entry - 2] = '\r';
            entry[sizeof entry - 1] = '\n';
            fwrite(entry, 1, sizeof entry, history5);
        }
        gone.push_back(song);
    }
    const int n = gone.empty() ? 0 : sort_song_no(gone.data(), (int)gone.size(), (int)sizeof(SONGDATA), 8, 0);
    gone.resize((size_t)n);
    int k = 0;
    while (k < n && is_song_no_head_0(gone[(size_t)k].SongNo)) k++;
    *five_count = k;
    return gone;
}

void edit_drive_lists(int drive, const std::vector<SONGDATA>& gone, int five_count, FILE* history8) {
    char path[96];
    const int n = (int)gone.size();
    if (five_count > 0) {
        for (const char* name : {"song_vexo.txt", "NewAddSong.txt"}) {
            snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", drive, name);
            delete_sorted_from_list(path, gone.data(), five_count, (int)sizeof(SONGDATA_5), nullptr);
        }
    }
    snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/song_vexo_8.txt", drive);
    delete_sorted_from_list(path, gone.data(), n, (int)sizeof(SONGDATA_8), history8);
    snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/NewAddSong_8.txt", drive);
    delete_sorted_from_list(path, gone.data(), n, (int)sizeof(SONGDATA), nullptr);
}
}  // namespace

void MTDelete_Record_SongTxt(void) {
    show_wait_box();
    {
        DeletionTurn turn(g_deletion_lock);
        FILE* history8 = open_history(DEL_HISTORY_8);
        FILE* history5 = open_history(DEL_HISTORY_5);
        int five_count = 0;
        // The table stays whole: the deleted songs are gathered apart, so readers on other
        // threads see the catalogue as it was until the reload.
        const std::vector<SONGDATA> gone = gather_deleted(history5, &five_count);
        if (history5 != nullptr) fclose(history5);
        const int drives = g_MountCount;
        for (int d = 1; d <= drives; d++) edit_drive_lists(d, gone, five_count, history8);
        if (history8 != nullptr) fclose(history8);
        sync();
    }
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Song();
        read_cloud_song_list();
        mark_server_new_song();
        write_pad_cloud_new_song_file_from_mem();
    }
    ReadSongTxtFlag = 1;
    g_song_change = 1;
}
