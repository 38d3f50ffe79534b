// The main loop's handling of finished cloud work: a merged song sheet reloads the catalogue, a
// downloaded song becomes a local song (catalogue files, tables, new-song files, completed
// list) and joins the play list.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/zav_thread_communication.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr const char* DATA_DIR = CLOUD_DATA_DIR;

bool leading_language(char language) { return language >= '1' && language <= '3'; }

// Where the local part holds rows of song's place in the display order: Mandarin, Cantonese
// and Minnan songs lead, each block by word count and name.
struct Segment {
    uint32_t first, last;
};
Segment display_segment(const SONGDATA* local, uint32_t count, const SONGDATA& song) {
    const SONGDATA* run_end =
        std::partition_point(local, local + count, [](const SONGDATA& r) { return leading_language(r.Language); });
    const uint32_t run = (uint32_t)(run_end - local);
    return leading_language(song.Language) ? Segment{0, run} : Segment{run, count};
}

// The row of the local part with song's number among the rows of its word count and name, or
// the place where song goes (found false).
struct LocalPlace {
    bool found;
    uint32_t row;
};
LocalPlace find_local(const SONGDATA& song) {
    const SONGDATA* local = g_SongData;
    const Segment seg = display_segment(local, g_local_song_cnt, song);
    auto less = [](const SONGDATA& a, const SONGDATA& b) { return cmp_song(&a, &b) < 0; };
    const SONGDATA* lo = std::lower_bound(local + seg.first, local + seg.last, song, less);
    const SONGDATA* hi = std::upper_bound(lo, local + seg.last, song, less);
    for (const SONGDATA* r = lo; r < hi; r++) {
        if (memcmp(r->SongNo, song.SongNo, sizeof song.SongNo) == 0) return {true, (uint32_t)(r - local)};
    }
    return {false, (uint32_t)(lo - local)};
}

// Index of the cloud row with song's number, counted from the first cloud row, or -1.
int find_cloud(const SONGDATA& song) {
    return search_song_by_no(g_SongData + g_local_song_cnt, (int)g_CloudCount, song.SongNo);
}

void disk_path(char* path, size_t size, int disk, const char* name) {
    snprintf(path, size, "/mnt/net%d/vod_tolm/%s", disk, name);
}

// The current touch list keeps naming the same songs when rows [lo, lo + n) move up by one.
void shift_list_indices(uint32_t lo, uint32_t n) {
    if (g_SongBuffer < g_SongData || g_SongBuffer >= g_SongData + SONG_TABLE_ROWS) return;
    const uint32_t offset = (uint32_t)(g_SongBuffer - g_SongData);
    for (int i = 0; i < VGA_SongListCount && i < (int)SONG_TABLE_ROWS; i++) {
        const uint32_t row = search_song_result[i] + offset;
        if (row >= lo && row - lo < n) search_song_result[i]++;
    }
}

}  // namespace

bool cloud_song_place(const SONGDATA& r) {
    if (g_SongData == nullptr || g_local_song_cnt >= SONG_TABLE_ROWS) return false;
    CatalogueEdit edit(g_catalogue_lock);
    const int c = find_cloud(r);
    const LocalPlace place = find_local(r);
    const uint32_t total = g_local_song_cnt + g_CloudCount;
    if (place.found) {
        bool cleared = false;
        SONGDATA& row = g_SongData[place.row];
        if ((unsigned char)row.LF[0] == 0xFF) {
            row.LF[0] = '\r';
            cleared = true;
        }
        if (c >= 0) {
            const uint32_t at = g_local_song_cnt + (uint32_t)c;
            memmove(&g_SongData[at], &g_SongData[at + 1], (size_t)(total - at - 1) * sizeof(SONGDATA));
            g_CloudCount--;
            stroke_song_remove(at, total);
        }
        return cleared;
    }
    const uint32_t lo = place.row;
    uint32_t n, rows_after = total;
    if (c >= 0) {
        n = g_local_song_cnt + (uint32_t)c - lo;  // the move overwrites the cloud copy
        g_CloudCount--;
    } else if (total < SONG_TABLE_ROWS) {
        n = total - lo;
        rows_after = total + 1;
    } else {
        n = SONG_TABLE_ROWS - 1 - lo;  // the last cloud row drops out
        g_CloudCount--;
    }
    g_local_song_cnt++;
    memmove(&g_SongData[lo + 1], &g_SongData[lo], (size_t)n * sizeof(SONGDATA));
    g_SongData[lo] = r;
    stroke_song_insert(lo, n, rows_after, &r);
    shift_list_indices(lo, n);
    return false;
}

void cloud_song_sheet_complete_handling(void) {
    char path[128], from[140];
    snprintf(path, sizeof path, "%s/song_server_list.txt", DATA_DIR);
    snprintf(from, sizeof from, "%s.bak", path);
    if (safe_file_put_in_place(from, path) != 0) DPRINTF(1, "%s keeps the list before", path);
    {
        CatalogueEdit edit(g_catalogue_lock);
        cloud_catalogue_reread();
    }
    snprintf(path, sizeof path, "%s/song_txt_version_krpo.txt", DATA_DIR);
    song_txt_version_file_stru version;
    if (read_song_txt_version_file(path, &version) == 0) {
        version.contrast_version = version.version;
        if (create_song_txt_version_file(path, &version) != 0) DPRINTF(1, "%s keeps the version before: the list is fetched again", path);
    }
    if (g_SetupData.VGA_BG == 2) Cloud_Go_To_Home_Flag = 1;
    DPRINTF(3, "song list update success\n");
}

void cloud_song_complete_handling(const SONGDATA* song) {
    SONGDATA r = *song;
    r.MP3Background[2] = ' ';
    char path[128];
    const int disk = hard_msg.HardDisk;
    if (disk > 0) {
        int listed;
        if (is_song_no_head_0(r.SongNo)) {
            disk_path(path, sizeof path, disk, "song_vexo.txt");
            listed = song_txt_add(path, (const char*)&r + 3, (int)sizeof(SONGDATA_5));
        } else {
            SONGDATA_8 wide;
            song_txt_r_to_8_medium(&wide, &r);
            disk_path(path, sizeof path, disk, "song_vexo_8.txt");
            listed = song_txt_add(path, &wide, (int)sizeof wide);
        }
        // The song plays in this run; after a restart the cloud offers it again.
        if (listed != 0) DPRINTF(1, "%.8s downloaded but not listed in %s", r.SongNo, path);
    }
    const bool new_mark_cleared = cloud_song_place(r);
    r.MP3Background[0] = ' ';
    if (disk > 0) {
        disk_path(path, sizeof path, disk, "NewAddSong_8.txt");
        SafeFileCallerSays says;  // said once, here
        if (plat_exists(path) && file_insert_head(path, &r, (long)sizeof r) != 0) DPRINTF(2, "%s left as it was", path);
    }
    snprintf(path, sizeof path, "%s/pad_song_vexo.txt", DATA_DIR);
    write_tablet_copy(path, g_SongData, (int)(g_local_song_cnt * sizeof(SONGDATA)), false);
    snprintf(path, sizeof path, "%s/pad_NewAddSong.txt", DATA_DIR);
    if (file_insert_head(path, &r, (long)sizeof r) != 0) DPRINTF(1, "%s left as it was: the tablets read the copy before", path);
    if (new_mark_cleared) write_pad_cloud_new_song_file_from_mem();
    ftp_Download_Complete_Order(&r);
    ftp_Download_Complete_To_Order_List(&r);
    Cloud_Show_Refresh_Flag = 1;
    VGA_3th_Update_Cloud_Downlist_Count(0);
    Ftp_Palm_DownLoad_Flag = 2;
}

void ftp_Download_Complete_To_Order_List(const SONGDATA* song) {
    // The guests were told the list ends with the coming restart: the song stays in the
    // library, and the list takes nothing the restart would lose.
    if (restart_ahead()) {
        DPRINTF(2, "%.8s downloaded, not ordered: the machine restarts without its list", song->SongNo);
        return;
    }
    int slot = -1;
    int count;
    bool renew = false;
    const uint32_t running = stop_key_item();  // before the list changes
    {
        PlayListLock lock(0);
        if (!play_list_full()) {
            renew = OrderSongCount == 1;
            slot = play_list_append_locked(song);
        }
        count = OrderSongCount;
    }
    if (slot < 0) {
        vga_3th_tip_row(TIP_SONGS_FULL, 0xFF0000FF);
        return;
    }
    if (renew) {
        UpdateNextSongContent();
        if (MainMenu_Flag == 0 && MT_Info_Flag == 0 && Show_BBE_SetupMenu_Flag == 0) Start_Marquee();
    }
    DPRINTF(3, "==========");
    VGA_3th_Add_PlayList_BackupData(slot);
    if (count != 1 && F9_Flag != 1) return;
    if (vga_setup_flag != 0 || g_SetupFlag != 0) return;
    if (F9_Flag == 1) F9_Flag = 0;
    if (F8_Flag == 1) F8_Flag = 0;
    SendIR_Stop(running);
}
