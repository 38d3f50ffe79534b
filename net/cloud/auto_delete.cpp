// The download disk and the automatic deletion that makes room on it: the disk scan, and the
// run that deletes up to ten local songs off the chart, chosen by language. The run happens on
// the download thread; the warning, the TV banner and the catalogue reload are the main loop's.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/statfs.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/delete_tool.h"
#include "net/cloud/ftp_thread.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "vexo_vga/vexo_vga.h"

// Written by the download thread, read by the 3-D frame dispatcher (net/net_globals.cpp).
extern std::atomic<bool> Del_Start_Flag, Del_End_Tip_Flag;

namespace {
constexpr int kDeleteRun = 10;
constexpr int kKeepRows = 1000;
constexpr unsigned long long kRoomMb = CLOUD_DISK_ROOM_MB;
constexpr unsigned kIdleRunRestMs = 60000;
constexpr unsigned kSkipWaitMs = 2000;
constexpr int kSkipTries = 10;
constexpr unsigned kQueuePageWaitMs = 10000;
constexpr unsigned kDrainLimitMs = 60000;

// Keep list of a run; the download thread's own.
SONGDATA g_keep[kKeepRows];

bool in_keep(int keep_count, const char* song_no) {
    return search_song_by_no(g_keep, keep_count, song_no) >= 0;
}

// The pass's rule for a row's language byte.
bool pass_takes(int pass, char language) {
    switch (pass) {
    case 1:
        return language != '1' && language != '2' && language != '3';
    case 2:
        return language == '3';
    case 3:
        return language == '2';
    default:
        return true;
    }
}

// Numbers of the run's songs (NUL-terminated), filled pass by pass.
struct Run {
    char numbers[kDeleteRun][9];
    int count = 0;
    bool has(const char* no) const {
        for (int i = 0; i < count; i++)
            if (memcmp(numbers[i], no, 8) == 0) return true;
        return false;
    }
};

// Picks the pass's candidates from the local rows, holding the catalogue lock for the search.
void pick(Run* run, int pass, int keep_count) {
    CatalogueRead read(g_catalogue_lock);
    for (uint32_t i = 0; i < g_local_song_cnt && run->count < kDeleteRun; i++) {
        const SONGDATA& row = g_SongData[i];
        // A row deleted earlier in the run is still listed until the reload: it counts once.
        if (!pass_takes(pass, row.Language) || in_keep(keep_count, row.SongNo) || run->has(row.SongNo)) continue;
        memcpy(run->numbers[run->count], row.SongNo, 8);
        run->numbers[run->count][8] = '\0';
        run->count++;
    }
}

// The song leaves the ring's play position first: the next-song key, then 2 s, while it stays.
void skip_if_playing(const char* no) {
    for (int t = 0; t < kSkipTries; t++) {
        const SONGDATA current = play_list_current();
        if (memcmp(current.SongNo, no, 8) != 0 || OrderSongCount.load() == 0) return;
        SendIR(25);
        if (!ftp_sleep_ms(kSkipWaitMs)) return;
    }
    DPRINTF(2, "song %s still plays; deleted anyway", no);
}

// True when the song went whole; a failed write keeps it whole (said in the log).
bool delete_one(char* no) {
    skip_if_playing(no);
    if (songs_delete_whole({std::string(no, 8)}) != SONGS_DELETED) return false;
    Ftp_Delete_Song(no);
    return true;
}

// Waits for the main loop to take every message (the reload), within its limit.
void wait_main_loop() {
    unsigned waited = 0;
    while (thread_comm_pending() && !ftp_thread_quitting()) {
        if (waited >= kDrainLimitMs) {
            DPRINTF(2, "the main loop did not take the messages in %u ms", kDrainLimitMs);
            return;
        }
        ftp_sleep_ms(1);
        waited++;
    }
}
}  // namespace

void Ftp_Get_Hard_Disk_Msg(void) {
    Get_MountCount(0);
    long long all = 0, unused = 0;
    char hard_disk = 0;
    const int mounts = g_MountCount.load();
    for (int i = 1; i <= mounts; i++) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/net%d/vod_tolm/song_vexo.txt", i);
        if (!plat_exists(path)) {
            DPRINTF(4, "[/mnt/net%d]/Not system disk", i);
            continue;
        }
        snprintf(path, sizeof path, "/mnt/net%d", i);
        struct statfs st;
        if (plat_statfs(path, &st) != 0) continue;
        const unsigned long long block = (unsigned long long)st.f_bsize;
        all += (long long)((unsigned long long)st.f_blocks * block >> 30);
        const unsigned long long free_mb = (unsigned long long)st.f_bavail * block >> 20;
        unused += (long long)free_mb;
        if (hard_disk == 0 && free_mb >= kRoomMb) hard_disk = (char)i;
    }
    hard_msg.all = (int)all;
    hard_msg.unused = (int)unused;
    hard_msg.percent = all != 0 ? (int)(unused * 100 / 1024 / all) : 0;
    {
        CatalogueRead read(g_catalogue_lock);
        hard_msg.SongAll = (int)g_local_song_cnt;
    }
    hard_msg.HardDisk = hard_disk;
}

void Auto_Del_Song_Proc(void) {
    const char keep_path[] = CLOUD_DATA_DIR "/top_8.txt";
    int keep_count = plat_exists(keep_path) ? read_song_txt(keep_path, g_keep, kKeepRows) : 0;
    if (keep_count < 0) keep_count = 0;

    // The queue page finishes its reload before the warning covers it.
    for (unsigned waited = 0; cloud_queue_page_current.load() && cloud_download_list_fresh_flag.load() != 0 &&
                              waited < kQueuePageWaitMs;
         waited += 10)
        ftp_sleep_ms(10);
    Del_Start_Flag = true;
    cloud_delete_banner_request = 1;

    Run run;
    int deleted = 0;
    for (int pass = 1; pass <= 4 && run.count < kDeleteRun; pass++) {
        const int before = run.count;
        pick(&run, pass, keep_count);
        for (int i = before; i < run.count; i++) deleted += delete_one(run.numbers[i]) ? 1 : 0;
    }
    // Each song kept had its error line: the sum is no failure of its own.
    if (deleted < run.count) DPRINTF(1, "automatic deletion: %d of %d songs kept by a failed write", run.count - deleted, run.count);
    if (deleted > 0) {
        thread_comm_post(THREAD_COMM_CLOUD_RELOAD, nullptr);
        wait_main_loop();
    }
    Del_Start_Flag = false;
    Del_End_Tip_Flag = true;
    cloud_delete_banner_request = 0;
    Ftp_Get_Hard_Disk_Msg();
    if (hard_msg.HardDisk.load() > 0) Cloud_Server_Link_Flag = CONNECT_SERVER_SUCCESS;
    cloud_download_list_fresh_flag = 1;
    // Nothing left to delete, or nothing that could be: runs would follow each other without end.
    if (deleted == 0) ftp_sleep_ms(kIdleRunRestMs);
}

void auto_delete_reload(void) {
    CatalogueEdit edit(g_catalogue_lock);
    Open_Song();
    read_cloud_song_list();
    mark_server_new_song();
    write_pad_cloud_new_song_file_from_mem();
    const int search_type = g_current_search_type;
    make_pad_NewAddSong_file();
    g_current_search_type = search_type;
    Open_Singer();
}
