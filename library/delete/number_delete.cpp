// Deleting one song by its number: its records leave the song lists and new-song lists of
// every drive and the chart lists (Delete_HDD_Songtxt), its media files leave every drive
// (Proc_NumberDeleteSong). Any thread; one deletion at a time (g_deletion_lock).
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr size_t BLOCK_RECORDS = 2048;

// What one number is looked for with in a drive's song list.
struct ListForm {
    const char* list;     // "song_vexo.txt" or "song_vexo_8.txt"
    const char* history;  // its deletion history on drive 1
    const char* key;      // the compared characters at the start of a record
    int key_len;
    int size;  // bytes of a record
};

ListForm form_of(const char* sno) {
    if (is_song_no_head_0(sno)) return {"song_vexo.txt", DEL_HISTORY_5, sno + 3, 5, (int)sizeof(SONGDATA_5)};
    return {"song_vexo_8.txt", DEL_HISTORY_8, sno, 8, (int)sizeof(SONGDATA_8)};
}

// History is kept only for the confirmation page of the TV setup menu, which runs on the
// main thread (the process's first thread); a deletion from any other thread never writes it,
// and never reads the menu's page.
bool history_wanted(void) { return gettid() == getpid() && SetupPageFlag == 560; }

// Points the list's "1.txt" name at the list as it stands: a new link is made beside it and
// renamed over the old one, so the previous copy stays until the new one is in place.
void keep_previous_list(const char* list_path) {
    char keep[160], fresh[176];
    snprintf(keep, sizeof keep, "%s1.txt", list_path);
    snprintf(fresh, sizeof fresh, "%s.link", keep);
    plat_unlink(fresh);  // left by a kill between the link and the rename
    if (plat_link(list_path, fresh) != 0 || plat_rename(fresh, keep) != 0) {
        DPRINTF(2, "%s not kept as %s", list_path, keep);
        plat_unlink(fresh);
    }
}

// Rewrites one drive's song list without the number's records. The new list replaces the old
// one whole; until then the old list stays under its name, and after it under its "1.txt" name.
void rewrite_drive_list(const char* list_path, const ListForm& form, bool history) {
    FILE* in = plat_fopen(list_path, "rb");
    if (in == nullptr) {
        DPRINTF(1, "Can't open %s ", list_path);
        return;
    }
    SafeFileWriter out(list_path);
    if (out.file() == nullptr) {
        DPRINTF(1, "Can't open %s ", list_path);
        fclose(in);
        return;
    }
    const size_t size = (size_t)form.size;
    std::unique_ptr<char[]> block(new char[size * BLOCK_RECORDS]);
    bool ok = true;
    size_t n;
    // A short last record ends the copy: it is left out of the new list.
    while (ok && (n = fread(block.get(), size, BLOCK_RECORDS, in)) > 0) {
        size_t run = 0;  // kept records waiting to be written, ending at i
        for (size_t i = 0; i < n; i++) {
            char* rec = block.get() + i * size;
            if (memcmp(rec, form.key, (size_t)form.key_len) != 0) {
                run++;
                continue;
            }
            if (run > 0) ok = ok && out.write(rec - run * size, run * size);
            run = 0;
            if (history) delete_history_append(form.history, rec, size);
        }
        if (run > 0) ok = ok && out.write(block.get() + (n - run) * size, run * size);
        if (n < BLOCK_RECORDS) break;
    }
    ok = ok && !ferror(in);
    fclose(in);
    if (!ok) {
        DPRINTF(2, "%s left as it was", list_path);
        return;
    }
    keep_previous_list(list_path);
    if (out.commit() != 0) DPRINTF(2, "%s left as it was", list_path);
}
}  // namespace

void delete_history_append(const char* name, const char* record, size_t size) {
    char path[80];
    snprintf(path, sizeof path, "%s/%s", DELETE_HISTORY_DIR, name);
    FILE* f = plat_fopen(path, "ab");
    if (f == nullptr) return;
    char entry[sizeof(SONGDATA_8)];
    memcpy(entry, record, size);
    entry[size - 2] = '\r';
    entry[size - 1] = '\n';
    fwrite(entry, 1, size, f);
    fclose(f);
}

void Delete_HDD_Songtxt(char* sno) {
    if (!song_no_legal(sno, 8)) {
        DPRINTF(2, "delete no = [%.8s] refused: not a song number", sno);
        return;
    }
    const ListForm form = form_of(sno);
    const bool history = history_wanted();
    DeletionTurn turn(g_deletion_lock);
    DPRINTF(1, "delete no = [%.8s]", sno);
    Get_MountCount(0);
    const int drives = g_MountCount;
    char path[128];
    for (int d = 1; d <= drives; d++) {
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/%s", d, form.list);
        if (!plat_exists(path)) continue;
        rewrite_drive_list(path, form, history);
    }
    for (const char* chart : top_string_8) {
        snprintf(path, sizeof path, "/mnt/vod_tolm/%s", chart);
        song_txt_delete_fast(path, sno);
    }
    // As with the song lists, a drive without a new-song list (a stick) has nothing to delete.
    for (int d = 1; d <= drives; d++) {
        if (form.key_len == 5) {
            snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/NewAddSong.txt", d);
            if (plat_exists(path)) song_txt_delete(path, form.key, (int)sizeof(SONGDATA_5), 0, 5);
        }
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/NewAddSong_8.txt", d);
        if (plat_exists(path)) song_txt_delete_fast(path, sno);
    }
    g_song_change = 1;
}

void Proc_NumberDeleteSong(char* sno) {
    if (!song_no_legal(sno, 8)) {
        DPRINTF(2, "media of [%.8s] kept: not a song number", sno);
        return;
    }
    DeletionTurn turn(g_deletion_lock);
    DPRINTF(1, "delete media of [%.8s]", sno);
    Get_MountCount(0);
    const int drives = g_MountCount;
    for (int d = 1; d <= drives; d++) {
        char base[SONG_PATH_MAX];
        if (get_song_path_by_no(d, sno, base) != 0) continue;
        for (const char* suffix : SongType) {
            char path[SONG_PATH_MAX + 8];
            snprintf(path, sizeof path, "%s.%s", base, suffix);
            plat_unlink(path);
        }
        sync();
    }
}
