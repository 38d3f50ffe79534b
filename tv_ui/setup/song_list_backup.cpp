// The song lists' backup and restore, and the TV setup's pages for them (52 and 53).
#include "tv_ui/setup/song_list_backup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/song_missing_strings.h"
#include "strings/list_copy_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr unsigned MESSAGE_MS = 1000;
constexpr int BANNER_Y = 215;

struct ListNames {
    const char* list;
    const char* backup;
    const char* org;
};
constexpr ListNames LISTS[] = {
    {"song_vexo.txt", "song_vexo_backup.txt", "song_vexo_org.txt"},
    {"song_vexo_8.txt", "song_vexo_8_backup.txt", "song_vexo_8_org.txt"},
};

struct Path {
    char text[96];
    explicit Path(const char* name) { snprintf(text, sizeof text, "%s/%s", DATA_DIR, name); }
};

// The reason of a writer's failure.
ListCopyWhy write_why(const SafeFileWriter& out) {
    return out.error() == ENOSPC || out.error() == EDQUOT ? ListCopyWhy::NoRoom : ListCopyWhy::WriteFailed;
}

// Streams src into the writer: None, or why it stopped (missing_as when src is not there).
ListCopyWhy stream(SafeFileWriter& out, const char* src, ListCopyWhy missing_as) {
    FILE* in = plat_fopen(src, "rb");
    if (in == nullptr) return errno == ENOENT ? missing_as : ListCopyWhy::ReadFailed;
    char block[4096];
    bool wrote = out.file() != nullptr;
    size_t n;
    while (wrote && (n = fread(block, 1, sizeof block, in)) > 0) wrote = out.write(block, n);
    const bool read = ferror(in) == 0;
    fclose(in);
    return !wrote ? write_why(out) : read ? ListCopyWhy::None : ListCopyWhy::ReadFailed;
}

// The reasons as the log says them.
constexpr const char* WHY_LOG[] = {"",          "the data directory is missing", "the list is missing",
                                   "the backup is missing", "no room on the disk", "the file could not be read",
                                   "the copy could not be written"};

// The first failure's reason is the one said; each is logged.
bool failed(ListCopyWhy* why, ListCopyWhy now, const char* what, const char* path) {
    if (now == ListCopyWhy::None) return false;
    DPRINTF(2, "%s %s failed: %s", what, path, WHY_LOG[(int)now]);
    if (*why == ListCopyWhy::None) *why = now;
    return true;
}

// src copied over dst through a temporary; false (dst unchanged) on any failure, said once (the
// writer's own line is a note).
bool copy_whole(const char* dst, const char* src, ListCopyWhy missing_as, ListCopyWhy* why) {
    SafeFileCallerSays says;
    SafeFileWriter out(dst);
    if (failed(why, stream(out, src, missing_as), "copy to", dst)) return false;
    return !failed(why, out.commit() == 0 ? ListCopyWhy::None : write_why(out), "copy to", dst);
}

// The restore of one list: the backup complete in its temporary, then the live list kept
// as org, then the temporary renamed over the list.
bool restore_one(const ListNames& names, ListCopyWhy* why) {
    SafeFileCallerSays says;  // each failure said once, below
    const Path list(names.list), backup(names.backup), org(names.org);
    SafeFileWriter out(list.text);
    if (failed(why, stream(out, backup.text, ListCopyWhy::NoBackup), "restore of", list.text)) return false;
    if (plat_exists(list.text) && !copy_whole(org.text, list.text, ListCopyWhy::NoList, why)) return false;
    return !failed(why, out.commit() == 0 ? ListCopyWhy::None : write_why(out), "restore of", list.text);
}

bool data_dir_present() {
    struct stat st;
    return plat_stat(DATA_DIR, &st) == 0 && S_ISDIR(st.st_mode);
}

// The red banner sized to the busy text at y 215, with the text; then the outcome in it.
SetupBox banner(const char* text) {
    const SetupBox box = setup_notice_box(BANNER_Y, SETUP_RED, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
    return box;
}

// The outcome; under it, the failure's reason and the count of restored songs that have no file
// (each when there is one), each line a second longer.
void outcome(const SetupBox& busy, const char* text, ListCopyWhy why = ListCopyWhy::None, int without_file = 0) {
    MTBox(busy.x1, BANNER_Y, busy.x2, BANNER_Y + 50, SETUP_PANEL);
    banner(text);
    char missing[96] = "";
    if (without_file > 0) snprintf(missing, sizeof missing, song_missing_msg[1], without_file);
    int y = BANNER_Y + 50;
    for (const char* line : {list_copy_why_text(why), (const char*)missing}) {
        if (line[0] == '\0') continue;
        setup_notice_box(y, SETUP_RED, SETUP_WHITE, SETUP_BLACK, line);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(MESSAGE_MS);
        y += 50;
    }
    BKNI_Sleep(MESSAGE_MS);
    Show_SongDataMaintain_Menu();
}
}  // namespace

const char* list_copy_why_text(ListCopyWhy why) { return why == ListCopyWhy::None ? "" : list_copy_why_msg[(int)why - 1]; }

ListCopy song_lists_backup(ListCopyWhy* why) {
    ListCopyWhy first = ListCopyWhy::None;
    if (!data_dir_present()) {
        failed(&first, ListCopyWhy::NoDrive, "backup in", DATA_DIR);
    } else {
        for (const ListNames& names : LISTS) {
            const Path list(names.list), backup(names.backup);
            copy_whole(backup.text, list.text, ListCopyWhy::NoList, &first);
        }
    }
    if (why != nullptr) *why = first;
    return first == ListCopyWhy::None ? ListCopy::Done : ListCopy::Failed;
}

ListCopy song_lists_restore(ListCopyWhy* why) {
    ListCopyWhy first = ListCopyWhy::None;
    if (!data_dir_present()) {
        failed(&first, ListCopyWhy::NoDrive, "restore in", DATA_DIR);
        if (why != nullptr) *why = first;
        return ListCopy::Failed;
    }
    if (why != nullptr) *why = first;
    if (!plat_exists(Path(LISTS[0].backup).text)) return ListCopy::NoBackup;
    for (const ListNames& names : LISTS) restore_one(names, &first);
    if (why != nullptr) *why = first;
    return first == ListCopyWhy::None ? ListCopy::Done : ListCopy::Failed;
}

void song_lists_reload(bool singers) {
    CatalogueEdit edit(g_catalogue_lock);
    Open_Song();
    read_cloud_song_list();
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    if (singers) Open_Singer();
}

RestoredSongs::RestoredSongs() {
    before_.reserve(g_local_song_cnt);
    for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++) before_.emplace(g_SongData[i].SongNo, 8);
}

int RestoredSongs::without_file() const {
    int missing = 0;
    for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++) {
        const SONGDATA& song = g_SongData[i];
        if (before_.count(std::string(song.SongNo, 8)) != 0) continue;
        char file[256];
        if (find_song_on_drives(song.SongNo, file) >= 0) continue;
        DPRINTF(1, "restored song %.8s has no file on any drive", song.SongNo);
        missing++;
    }
    return missing;
}

void Backup_SongTxt(void) {
    SetupPageFlag = 52;
    const SetupBox busy = banner(PROCESSING[0]);
    ListCopyWhy why;
    const ListCopy result = song_lists_backup(&why);
    outcome(busy, result == ListCopy::Done ? BackUpOkMsg[0] : setup_umsg[42], why);
}

void Resume_SongTxt(void) {
    SetupPageFlag = 53;
    const SetupBox busy = banner(PROCESSING[0]);
    ListCopyWhy why;
    const ListCopy result = song_lists_restore(&why);
    if (result == ListCopy::NoBackup) {
        MTBox(busy.x1, BANNER_Y, busy.x2, BANNER_Y + 50, SETUP_PANEL);
        setup_text48(210, BANNER_Y, SETUP_RED, SETUP_WHITE, setup_umsg[6]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(MESSAGE_MS);
        Show_SongDataMaintain_Menu();
        return;
    }
    if (why == ListCopyWhy::NoDrive) return outcome(busy, setup_umsg[43], why);  // nothing to read back
    // The catalogue follows the lists on disk, whatever part of them came back.
    const RestoredSongs restored;
    song_lists_reload();
    ReadSongTxtFlag = 1;
    const int without_file = restored.without_file();
    outcome(busy, result == ListCopy::Done ? ResumeOk[0] : setup_umsg[43], why, without_file);
}
