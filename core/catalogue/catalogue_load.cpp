// The song table: repair of the drives' song lists at start-up, the local block from the
// lists of the data directory and the drives, the cloud-only block behind it, and the tablet
// copies of the local block and the new-song list.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/catalogue/catalogue.h"
#include "core/platform_buffer.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr const char* LIST_5 = "song_vexo.txt";
constexpr const char* LIST_8 = "song_vexo_8.txt";
constexpr int REPAIR_ROWS = 400000;

typedef int (*ListReader)(const char* path, SONGDATA* song_addr, int max_count);

void drive_list(char* path, size_t n, int drive, const char* name) {
    snprintf(path, n, "/mnt/net%d/vod_tolm/%s", drive, name);
}

// Appends one list behind the rows held (within the table's rows); returns the new count.
uint32_t append_list(ListReader reader, const char* path, uint32_t held) {
    int got = reader(path, g_SongData + held, (int)(SONG_TABLE_ROWS - held));
    DPRINTF(3, "read %s %d song list", path, got);
    return got > 0 ? held + (uint32_t)got : held;
}

// SongCnt ends as '1'..'9', ':' for a name that fills its 20 bytes, or ';' when not given.
void normalise_word_counts(SONGDATA* song, uint32_t count) {
    for (uint32_t i = 0; i < count; i++) {
        char& cnt = song[i].SongCnt;
        const char* name = song[i].SongName;
        if (cnt == '8' || cnt == '9') {
            if (name[18] != ' ' && name[19] != ' ') {
                cnt = ':';
            } else if (name[16] != ' ' && name[17] != ' ') {
                cnt = '9';
            }
        }
        if (cnt < '1' || cnt > ':') cnt = ';';
    }
}

// An empty list on a drive that holds lists; a drive without the folder (a USB disk without
// song lists) is left as it is.
void touch_list(int drive, const char* name) {
    char folder[32];
    snprintf(folder, sizeof folder, "/mnt/net%d/vod_tolm", drive);
    if (!plat_exists(folder)) return;
    char command[80];
    snprintf(command, sizeof command, "touch /mnt/net%d/vod_tolm/%s", drive, name);
    exec_command(command);
    sync();
}

// Writes the drive's rows back as its two lists: five-digit songs to the short list, the
// others widened to the long one, each through a staging file that stays on the drive.
bool rewrite_drive_lists(int drive, const SONGDATA* rows, int count) {
    char staging[2][64], list[2][64];
    const char* names[2] = {LIST_5, LIST_8};
    FILE* f[2];
    for (int i = 0; i < 2; i++) {
        drive_list(list[i], sizeof list[i], drive, names[i]);
        snprintf(staging[i], sizeof staging[i], "%s_test", list[i]);
        f[i] = plat_fopen(staging[i], "wb+");
    }
    bool ok = f[0] && f[1];
    for (int r = 0; ok && r < count; r++) {
        if (is_song_no_head_0(rows[r].SongNo)) {
            ok = fwrite((const char*)&rows[r] + 3, sizeof(SONGDATA_5), 1, f[0]) == 1;
        } else {
            SONGDATA_8 wide;
            song_txt_to_8(&rows[r], &wide);
            ok = fwrite(&wide, sizeof wide, 1, f[1]) == 1;
        }
    }
    for (FILE* fp : f) {
        if (fp && fclose(fp) != 0) ok = false;
    }
    sync();
    if (!ok) {
        DPRINTF(2, "can't write the staging lists of /mnt/net%d: lists left as they were", drive);
        return false;
    }
    for (int i = 0; i < 2; i++) {
        if (copy_file(list[i], staging[i]) != 0) return false;
    }
    return true;
}

void repair_drive(int drive, SONGDATA* work) {
    char path8[64], path5[64];
    drive_list(path8, sizeof path8, drive, LIST_8);
    drive_list(path5, sizeof path5, drive, LIST_5);
    if (!plat_exists(path8)) {
        touch_list(drive, LIST_8);
        return;
    }
    int rows = read_song_txt_8(path8, work, REPAIR_ROWS);
    DPRINTF(3, "read %s %d song list", path8, rows);
    if (rows <= 0) return;
    DPRINTF(3, "****TotalSong:%d**********", rows);
    bool misplaced = false;
    for (int i = 0; i < rows && !misplaced; i++) misplaced = is_song_no_head_0(work[i].SongNo);
    DPRINTF(3, "Flag:%d", misplaced ? 0 : 1);
    if (!misplaced) return;
    if (!plat_exists(path5)) {
        touch_list(drive, LIST_5);
    } else {
        int got = read_song_txt_5(path5, work + rows, REPAIR_ROWS - rows);
        DPRINTF(3, "read %s %d song list", path5, got);
        if (got > 0) rows += got;
    }
    rows = sort_song_no(work, rows, sizeof(SONGDATA), 8, 0);
    if (!rewrite_drive_lists(drive, work, rows)) return;
    char command[80];
    snprintf(command, sizeof command, "echo \"Rebulild 1\" >> /mnt/net%d/vod_tolm/test.txt", drive);
    exec_command(command);
    exec_command("sync");
}
}  // namespace

void Update_SongFile(void) {
    PlatformBuffer work_mem((size_t)REPAIR_ROWS * sizeof(SONGDATA));
    SONGDATA* work = work_mem.as<SONGDATA>();
    Get_MountCount(1);
    DPRINTF(3, "**************");
    if (work == nullptr) {
        DPRINTF(2, "no memory to check the drives' song lists");
        return;
    }
    const int drives = g_MountCount;
    for (int k = 1; k <= drives; k++) {
        DPRINTF(3, "**************");
        repair_drive(k, work);
    }
}

namespace {
bool first_call = true;  // no song load yet since the program started; main thread only
// The drives counted at the last load (or at the last check that found nothing to load), and
// the highest drive of 2 and up whose lists gave songs then (0 none). Main thread only.
int g_loaded_drives = 0;
int g_top_song_drive = 0;

bool drive_has_lists(int drive) {
    char path[64];
    drive_list(path, sizeof path, drive, LIST_5);
    if (plat_exists(path)) return true;
    drive_list(path, sizeof path, drive, LIST_8);
    return plat_exists(path);
}
}  // namespace

bool catalogue_drives_changed(void) {
    const int now = g_MountCount;
    if (now < g_top_song_drive) return true;
    for (int k = g_loaded_drives + 1; k <= now; k++)
        if (k >= 2 && drive_has_lists(k)) return true;
    g_loaded_drives = now;  // drives without songs came or went: nothing to load
    return false;
}

void catalogue_reset_first_load(void) { first_call = true; }

int Open_Song(void) {
    Get_MountCount(1);
    g_local_song_cnt = 0;
    if (g_SongData == nullptr) return 0;
    char path[64];
    uint32_t held = 0;
    snprintf(path, sizeof path, "%s/%s", DATA_DIR, LIST_5);
    held = append_list(read_song_txt_5, path, held);
    snprintf(path, sizeof path, "%s/%s", DATA_DIR, LIST_8);
    held = append_list(read_song_txt_8, path, held);

    // At power-on the second disk may still be spinning up: up to twice, the wait for it ends
    // as soon as the platform knows the drives.
    if (first_call) {
        first_call = false;
        int waits = 0;
        do {
            if (!plat_drives_wait_known(1000)) DPRINTF(2, "the drives are not known after 1000 ms");
            Get_MountCount(1);
            Get_MountCount(0);
        } while (g_MountCount < 2 && ++waits < 2);
    }
    const int drives = g_MountCount;
    g_loaded_drives = drives;
    g_top_song_drive = 0;
    for (int k = 2; k <= drives; k++) {
        const uint32_t before = held;
        drive_list(path, sizeof path, k, LIST_5);
        held = append_list(read_song_txt_5, path, held);
        drive_list(path, sizeof path, k, LIST_8);
        held = append_list(read_song_txt_8, path, held);
        if (held > before) g_top_song_drive = k;
    }

    held = (uint32_t)sort_song_no(g_SongData, (int)held, sizeof(SONGDATA), 8, 0);
    DPRINTF(3, "g_local_song_cnt=%d", (int)held);
    normalise_word_counts(g_SongData, held);
    sort_song_by_new(g_SongData, (int)held);
    g_local_song_cnt = held;
    snprintf(path, sizeof path, "%s/pad_song_vexo.txt", DATA_DIR);
    write_tablet_copy(path, g_SongData, (int)(held * sizeof(SONGDATA)), true);
    return 0;
}

unsigned read_cloud_song_list(void) {
    g_CloudCount = 0;
    if (g_SongData == nullptr || g_local_song_cnt >= SONG_TABLE_ROWS) return 0;
    SONGDATA* block = g_SongData + g_local_song_cnt;
    int got;
    {
        std::lock_guard<std::mutex> lock(cloud_diff_mutex);
        char path[64];
        snprintf(path, sizeof path, "%s/song_vexo_diff_app.txt", DATA_DIR);
        got = read_song_txt(path, block, (int)(SONG_TABLE_ROWS - g_local_song_cnt));
    }
    if (got < 1) return 0;
    for (int i = 0; i < got; i++) block[i].MP3Background[2] = 'S';
    sort_song_by_new(block, got);
    g_CloudCount = (uint32_t)got;
    return g_CloudCount;
}

void make_pad_NewAddSong_file(void) {
    VGA_3th_NewSong_Top();
    char path[64];
    snprintf(path, sizeof path, "%s/pad_%s", DATA_DIR, "NewAddSong.txt");
    int count = VGA_SongListCount > 0 && g_SongBuffer != nullptr ? VGA_SongListCount : 0;
    write_tablet_copy(path, count > 0 ? (const void*)g_SongBuffer : "", count * (int)sizeof(SONGDATA), false);
}
