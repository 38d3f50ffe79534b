// The song step of the download thread: where a song goes on the download disk, its download
// through a ".part" file, and the queue's changes after a success or a failure.
#include <cstdio>
#include <json-c/json.h>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/cloud/ftp_thread.h"
#include "net/cloud/vexo_http_cloud_socket.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

int cloud_song_failures;

namespace {
constexpr unsigned kRetryFirstMs = 5000, kRetryMostMs = 5 * 60 * 1000;
// A song that keeps failing is tried again every 5 minutes for as long as the service fails it:
// said once for each wait until a song arrives (cloud thread; guarded by its own lock).
LogHeld g_song_failed_line;
const char kDiffFile[] = CLOUD_DATA_DIR "/song_vexo_diff_app.txt";

// Makes every directory of dir (a machine path), parents first.
void make_dirs(const char* dir) {
    char part[160];
    snprintf(part, sizeof part, "%s", dir);
    for (char* p = part + 1; *p != '\0'; p++) {
        if (*p != '/') continue;
        *p = '\0';
        plat_mkdir(part, 0777);
        *p = '/';
    }
    plat_mkdir(part, 0777);
}

// Rewrites the queue file from the table (a failure is logged; the next change stores the queue
// again). The caller holds f_inquery_mutex.
void queue_file_write() {
    if (!download_queue_store()) DPRINTF(1, "the download queue is stored again at its next change");
}

// Drops entry 0 of the queue (move_to_tail: it goes to the end). The caller holds the lock.
void queue_shift(bool move_to_tail) {
    if (FtpDownSongCount == 0) return;
    SONGDATA head = g_Down_List[0];
    memmove(&g_Down_List[0], &g_Down_List[1], sizeof(SONGDATA) * (FtpDownSongCount - 1));
    if (move_to_tail) {
        g_Down_List[FtpDownSongCount - 1] = head;
    } else {
        FtpDownSongCount--;
        memset(&g_Down_List[FtpDownSongCount], 0, sizeof(SONGDATA));
    }
}

// After a success or a refusal, the head leaves the queue only while it still holds the song
// asked for (a page may have changed the queue meanwhile): true with its record in song.
// Checked and dropped in one hold of the lock.
bool queue_drop_head(const char* songno, SONGDATA* song) {
    std::lock_guard<std::mutex> lock(f_inquery_mutex);
    if (FtpDownSongCount == 0 || memcmp(g_Down_List[0].SongNo, songno, 8) != 0) return false;
    *song = g_Down_List[0];
    queue_shift(false);
    queue_file_write();
    return true;
}

// The file of the last song stored by cloud_download_song. Download thread only.
char g_last_target[192];

void queue_to_tail(const char* songno) {
    std::lock_guard<std::mutex> lock(f_inquery_mutex);
    if (FtpDownSongCount == 0 || memcmp(g_Down_List[0].SongNo, songno, 8) != 0) return;
    queue_shift(true);
    queue_file_write();
}

void remove_partial(const char* path) {
    if (plat_remove(path) == 0) printf("Removed %s.\n", path);
    else if (plat_exists(path)) perror("remove");
    sync();
}

long long file_size(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 ? (long long)st.st_size : -1;
}

// The whole-song main path's final wait: the main loop has taken every message.
void wait_drained() {
    while (thread_comm_pending() && !ftp_thread_quitting()) plat_sleep_us(1000);
}
}  // namespace

int ftp_get_song_path(const char* song_no, char* path, size_t n) {
    const char* d = song_no;
    if (memcmp(song_no, "000", 3) == 0) {
        snprintf(path, n, "song/%c/%c%c/%.5s", d[3], d[4], d[5], d + 3);
        return 5;
    }
    snprintf(path, n, "song/%c%c/%c%c/%c%c/%.8s", d[0], d[1], d[2], d[3], d[4], d[5], d);
    return 8;
}

int cloud_song_extension(const char* url, char* ext, size_t n) {
    const char* dot = strrchr(url, '.');
    const char* query = strrchr(url, '?');
    if (dot == nullptr) return -1;
    const char* end = query != nullptr && query > dot ? query : url + strlen(url);
    const size_t len = (size_t)(end - dot);
    for (const char* type : SongType) {
        if (len == strlen(type) + 1 && strncasecmp(dot + 1, type, len - 1) == 0 && len < n) {
            memcpy(ext, dot, len);
            ext[len] = '\0';
            return 0;
        }
    }
    return -1;
}

int cloud_download_song(const char* songno) {
    char number[9];
    memcpy(number, songno, 8);
    number[8] = '\0';
    char url[CLOUD_URL_SIZE];
    snprintf(url, sizeof url, "%s/SongFile.svc/SongFiles?SongCode=%s&Devicecod=%s", cloud_base(), number, SN);
    CLOUDRET_SONGINFOLIST info{};
    const int rc = Get_Cloud_Song_Infolist(url, nullptr, &info);
    if (rc != 0 || info.MessageState != 2) {
        json_object_put(info.jobj);
        return -1;
    }
    char ext[8];
    if (cloud_song_extension(info.Url, ext, sizeof ext) != 0) {
        DPRINTF(2, "cloud song %s: the service's file %.200s is of no song type", number, info.Url);
        json_object_put(info.jobj);
        return CLOUD_SONG_REFUSED;
    }
    const int disk = hard_msg.HardDisk.load();
    char rel[64], target[192], part[200];
    ftp_get_song_path(number, rel, sizeof rel);
    *strrchr(rel, '/') = '\0';
    char dir[128];
    snprintf(dir, sizeof dir, "/mnt/net%d/%s", disk, rel);
    make_dirs(dir);
    ftp_get_song_path(number, rel, sizeof rel);
    snprintf(target, sizeof target, "/mnt/net%d/%s%s", disk, rel, ext);
    snprintf(part, sizeof part, "%s.part", target);
    // Filesize is the service's word for the file; a positive one must match what arrived.
    const long long announced = atoll(info.Filesize);
    int result = BS_File_Download(info.Url, part) == 0 ? 0 : -1;
    json_object_put(info.jobj);
    if (result == 0 && announced > 0 && file_size(part) != announced) result = -1;
    if (result == 0 && safe_file_put_in_place(part, target) != 0) result = -1;
    if (result != 0) remove_partial(part);
    else snprintf(g_last_target, sizeof g_last_target, "%s", target);
    ftp_downloading_mesg_clear();
    return result;
}

unsigned cloud_song_retry_ms(int failures) {
    unsigned ms = kRetryFirstMs;
    for (int n = 1; n < failures && ms < kRetryMostMs; n++) ms *= 2;
    return ms < kRetryMostMs ? ms : kRetryMostMs;
}

void ftp_song_step(void) {
    char songno[9];
    {
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        if (FtpDownSongCount == 0) return;
        memcpy(songno, g_Down_List[0].SongNo, 8);
    }
    songno[8] = '\0';
    Ftp_Del_First_Song = 0;
    cloud_retry_at_ms = 0;
    const int result = cloud_download_song(songno);
    // A stop cut the song short: no failure, and the queue stays as it is for the next start.
    if (result != 0 && ftp_thread_quitting()) return;
    // The queue page says when a song's last try failed; it is tried again in its turn.
    cloud_song_failed(songno, result != 0 && result != CLOUD_SONG_REFUSED && Ftp_Del_First_Song.load() == 0);
    if (result == 0 || result == CLOUD_SONG_REFUSED) cloud_song_failures = 0;
    if (result == 0) {
        log_held_end(g_song_failed_line);
        SONGDATA song;
        if (queue_drop_head(songno, &song)) {
            thread_comm_post(THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE, &song);
            ftp_downloading_mesg_clear();
            {
                std::lock_guard<std::mutex> lock(cloud_diff_mutex);
                if (song_txt_delete_fast(kDiffFile, songno) != 0)
                    DPRINTF(1, "%s stays in %s until the cloud's list is made again", songno, kDiffFile);
            }
            wait_drained();
        } else {
            // The queue page took the song off while it arrived: it is not filed.
            DPRINTF(2, "song %s left the queue during its download", songno);
            remove_partial(g_last_target);
        }
        return;
    }
    if (Ftp_Del_First_Song.load() != 0) {
        ftp_sleep_ms(1000);
    } else if (result == CLOUD_SONG_REFUSED) {
        SONGDATA song;
        if (queue_drop_head(songno, &song)) DPRINTF(2, "cloud song %s dropped from the download queue", songno);
        Ftp_Palm_DownLoad_Flag = 1;
        cloud_badge_request = true;
    } else {
        queue_to_tail(songno);
        Ftp_Palm_DownLoad_Flag = 1;
        cloud_song_failures++;
        DPRINTF_HELD(g_song_failed_line, 2, "cloud song %s failed: tried again in %u s", songno,
                     cloud_song_retry_ms(cloud_song_failures) / 1000);
        ftp_downloading_mesg_clear();
        // The queue page says how long the song waits for its next try.
        const unsigned wait = cloud_song_retry_ms(cloud_song_failures);
        cloud_retry_at_ms = plat_clock_ms() + wait;
        ftp_sleep_ms(wait);
        cloud_retry_at_ms = 0;
        return;
    }
    ftp_downloading_mesg_clear();
    ftp_sleep_ms(kRetryFirstMs);
}
