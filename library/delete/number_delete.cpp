// Deleting one song's records (Delete_HDD_Songtxt) or its media files (Proc_NumberDeleteSong)
// through the whole deletion, and the deletion history. Any thread; one deletion at a time
// (g_deletion_lock).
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
// History is kept only for the confirmation page of the TV setup menu, which runs on the
// main thread (the process's first thread); a deletion from any other thread never writes it,
// and never reads the menu's page.
bool history_wanted(void) { return gettid() == getpid() && SetupPageFlag == 560; }
}  // namespace

void delete_song_history(const char* record, size_t size) {
    delete_history_append(size == sizeof(SONGDATA_5) ? DEL_HISTORY_5 : DEL_HISTORY_8, record, size);
}

void delete_history_append(const char* name, const char* record, size_t size) {
    char path[80];
    snprintf(path, sizeof path, "%s/%s", DELETE_HISTORY_DIR, name);
    char entry[sizeof(SONGDATA_8)];
    memcpy(entry, record, size);
    entry[size - 2] = '\r';
    entry[size - 1] = '\n';
    if (safe_append_file(path, entry, size) != 0) DPRINTF(2, "%s: the history of [%.8s] not written", path, record);
}

int Delete_HDD_Songtxt(char* sno) {
    if (!song_no_legal(sno, 8)) {
        DPRINTF(2, "delete no = [%.8s] refused: not a song number", sno);
        return SONGS_KEPT_WRITE_FAILED;
    }
    return song_records_delete(sno, history_wanted() ? SongRecordDropped(delete_song_history) : nullptr);
}

int Proc_NumberDeleteSong(char* sno) {
    if (!song_no_legal(sno, 8)) {
        DPRINTF(2, "media of [%.8s] kept: not a song number", sno);
        return -1;
    }
    return song_media_delete(sno) ? 0 : -1;
}
