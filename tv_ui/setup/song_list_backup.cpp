// The song lists' backup and restore, and the TV setup's pages for them (52 and 53).
#include "tv_ui/setup/song_list_backup.h"

#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/song_missing_strings.h"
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

// Streams src into the writer; false when src cannot be opened or read whole.
bool stream(SafeFileWriter& out, const char* src) {
    FILE* in = plat_fopen(src, "rb");
    if (in == nullptr) return false;
    char block[4096];
    bool ok = out.file() != nullptr;
    size_t n;
    while (ok && (n = fread(block, 1, sizeof block, in)) > 0) ok = out.write(block, n);
    ok = ok && ferror(in) == 0;
    fclose(in);
    return ok;
}

// src copied over dst through a temporary; false (dst unchanged) on any failure.
bool copy_whole(const char* dst, const char* src) {
    SafeFileWriter out(dst);
    if (!stream(out, src)) {
        DPRINTF(1, "copy %s to %s failed", src, dst);
        return false;
    }
    return out.commit() == 0;
}

// The restore of one list: the backup complete in its temporary, then the live list kept
// as org, then the temporary renamed over the list.
bool restore_one(const ListNames& names) {
    const Path list(names.list), backup(names.backup), org(names.org);
    SafeFileWriter out(list.text);
    if (!stream(out, backup.text)) {
        DPRINTF(1, "restore %s from %s failed", list.text, backup.text);
        return false;
    }
    if (plat_exists(list.text) && !copy_whole(org.text, list.text)) return false;
    return out.commit() == 0;
}

// The red banner sized to the busy text at y 215, with the text; then the outcome in it.
void banner(const char* text) {
    const int len = (int)strlen(text);
    MTBox(318 - 12 * len, BANNER_Y, 342 + 12 * len, BANNER_Y + 50, SETUP_RED);
    setup_text48(330 - 12 * len, BANNER_Y, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
}

// The outcome; with restored songs that have no file, a line under it says how many, and both
// stay up a second longer.
void outcome(const char* busy, const char* text, int without_file = 0) {
    const int len = (int)strlen(busy);
    MTBox(318 - 12 * len, BANNER_Y, 342 + 12 * len, BANNER_Y + 50, SETUP_PANEL);
    banner(text);
    if (without_file > 0) {
        char line[96];
        snprintf(line, sizeof line, song_missing_msg[1], without_file);
        const int n = (int)strlen(line);
        MTBox(318 - 12 * n, BANNER_Y + 50, 342 + 12 * n, BANNER_Y + 100, SETUP_RED);
        setup_text48(330 - 12 * n, BANNER_Y + 50, SETUP_WHITE, SETUP_BLACK, line);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(MESSAGE_MS);
    }
    BKNI_Sleep(MESSAGE_MS);
    Show_SongDataMaintain_Menu();
}
}  // namespace

ListCopy song_lists_backup(void) {
    bool ok = true;
    for (const ListNames& names : LISTS) {
        const Path list(names.list), backup(names.backup);
        ok = copy_whole(backup.text, list.text) && ok;
    }
    return ok ? ListCopy::Done : ListCopy::Failed;
}

ListCopy song_lists_restore(void) {
    if (!plat_exists(Path(LISTS[0].backup).text)) return ListCopy::NoBackup;
    bool ok = true;
    for (const ListNames& names : LISTS) ok = restore_one(names) && ok;
    return ok ? ListCopy::Done : ListCopy::Failed;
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
    const char* busy = PROCESSING[0];
    banner(busy);
    outcome(busy, song_lists_backup() == ListCopy::Done ? BackUpOkMsg[0] : setup_umsg[42]);
}

void Resume_SongTxt(void) {
    SetupPageFlag = 53;
    const char* busy = PROCESSING[0];
    banner(busy);
    const ListCopy result = song_lists_restore();
    if (result == ListCopy::NoBackup) {
        const int len = (int)strlen(busy);
        MTBox(318 - 12 * len, BANNER_Y, 342 + 12 * len, BANNER_Y + 50, SETUP_PANEL);
        setup_text48(210, BANNER_Y, SETUP_RED, SETUP_WHITE, setup_umsg[6]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(MESSAGE_MS);
        Show_SongDataMaintain_Menu();
        return;
    }
    // The catalogue follows the lists on disk, whatever part of them came back.
    const RestoredSongs restored;
    song_lists_reload();
    ReadSongTxtFlag = 1;
    const int without_file = restored.without_file();
    outcome(busy, result == ListCopy::Done ? ResumeOk[0] : setup_umsg[43], without_file);
}
