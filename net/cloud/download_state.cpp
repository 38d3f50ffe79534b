// The cloud side's shared records and the small file operations on them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/ftp_server.h"
#include "platform/host/plat_fs.h"

// Guards and writers: net/ftp_server.h.
SONGDATA g_Down_List[FTP_DOWN_LIST_MAX];
uint16_t FtpDownSongCount;
std::mutex f_inquery_mutex;

SONGDATA c_DownCom_List[FTP_DOWN_LIST_MAX];
uint16_t FtpDownCompleteCount;

std::atomic<char> Cloud_Server_Link_Flag{DOMAIN_RESOLVE_ERROR};
std::atomic<char> Ftp_Download_Type_Flag{CLOUD_DOWN_SONG};
std::atomic<char> Ftp_Del_First_Song{0};
std::atomic<int> Ftp_Palm_DownLoad_Flag{0};
std::atomic<int> cloud_download_list_fresh_flag{0};
std::atomic<int> Cloud_Show_Refresh_Flag{0};
int Cloud_Go_To_Home_Flag;
int SFFNo;
std::atomic<int> cloud_write_error_times{0};

FTP_DOWNLOADING_MESG Ftp_Downloading_Mesg;
std::atomic<uint64_t> cloud_last_byte_ms{0};
std::atomic<uint64_t> cloud_retry_at_ms{0};
HARD_DISK_MSG hard_msg;

namespace {
const char kCompleteList[] = CLOUD_DATA_DIR "/vexo_cloud_complete_list.txt";
const char kUpdateVersionFile[] = "update_file_version.txt";

// Reads exactly count bytes of a file: 0, or -1 when it is missing or shorter.
int read_record(const char* path, void* data, size_t count) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return -1;
    const size_t got = fread(data, 1, count, fp);
    fclose(fp);
    return got == count ? 0 : -1;
}

// A version text ends within its 16 bytes and zero bytes fill the rest, whatever the file, the
// service or a caller's stack gave: the same record is always the same file.
void terminate(char (&text)[16]) {
    const size_t n = strnlen(text, sizeof text - 1);
    memset(text + n, 0, sizeof text - n);
}
}  // namespace

namespace {
// The numbers of the songs whose last try failed; the oldest mark gives way when it is full.
constexpr size_t kFailedMarks = 16;
std::mutex g_failed_lock;  // guards the two below; nothing else is taken while it is held
char g_failed[kFailedMarks][8];
size_t g_failed_next;
}  // namespace

void cloud_song_failed(const char* songno, bool failed) {
    std::lock_guard<std::mutex> hold(g_failed_lock);
    for (char(&no)[8] : g_failed)
        if (memcmp(no, songno, 8) == 0) memset(no, 0, sizeof no);
    if (!failed) return;
    memcpy(g_failed[g_failed_next], songno, 8);
    g_failed_next = (g_failed_next + 1) % kFailedMarks;
}

bool cloud_song_failing(const char* songno) {
    if (songno[0] == '\0') return false;
    std::lock_guard<std::mutex> hold(g_failed_lock);
    for (const char(&no)[8] : g_failed)
        if (memcmp(no, songno, 8) == 0) return true;
    return false;
}

void cloud_song_failed_forget(void) {
    std::lock_guard<std::mutex> hold(g_failed_lock);
    memset(g_failed, 0, sizeof g_failed);
    g_failed_next = 0;
}

void ftp_downloading_mesg_clear(void) {
    Ftp_Downloading_Mesg.AllSize = 0;
    Ftp_Downloading_Mesg.CurSize = 0;
    Ftp_Downloading_Mesg.Present = 0;
    Ftp_Downloading_Mesg.Speed = 0;
}

int create_song_txt_version_file(const char* path, const song_txt_version_file_stru* data) {
    return write_file(path, data, (int)sizeof *data) == (int)sizeof *data ? 0 : -1;
}

int read_song_txt_version_file(const char* path, song_txt_version_file_stru* data) {
    return read_record(path, data, sizeof *data);
}

int create_update_version_file(const update_file_version_stru* data) {
    update_file_version_stru record;
    memcpy(&record, data, sizeof record);
    terminate(record.server_version);
    terminate(record.down_version);
    char path[128];
    snprintf(path, sizeof path, "%s/%s", CLOUD_DATA_DIR, kUpdateVersionFile);
    return write_file(path, &record, (int)sizeof record) == (int)sizeof record ? 0 : -1;
}

int read_update_version_file(update_file_version_stru* data) {
    char path[128];
    snprintf(path, sizeof path, "%s/%s", CLOUD_DATA_DIR, kUpdateVersionFile);
    if (read_record(path, data, sizeof *data) != 0) return -1;
    terminate(data->server_version);
    terminate(data->down_version);
    return 0;
}

namespace {
std::mutex update_version_mutex;  // each read-modify-write of "update_file_version.txt"
}  // namespace

int update_version_modify(const std::function<bool(update_file_version_stru*, bool)>& change) {
    std::lock_guard<std::mutex> hold(update_version_mutex);
    update_file_version_stru v;
    const bool read = read_update_version_file(&v) == 0;
    if (!read) memset(&v, 0, sizeof v);
    if (!change(&v, read)) return 1;
    return create_update_version_file(&v);
}

void ftp_Download_Complete_Order(const SONGDATA* song_ptr) {
    // A long run keeps the newest songs in the table; the file keeps them all.
    if (FtpDownCompleteCount >= FTP_DOWN_LIST_MAX) {
        memmove(&c_DownCom_List[0], &c_DownCom_List[1], sizeof(SONGDATA) * (FTP_DOWN_LIST_MAX - 1));
        FtpDownCompleteCount = FTP_DOWN_LIST_MAX - 1;
    }
    memcpy(&c_DownCom_List[FtpDownCompleteCount], song_ptr, sizeof(SONGDATA));
    FtpDownCompleteCount++;
    if (write_file_add(kCompleteList, song_ptr, (int)sizeof(SONGDATA)) < 0)
        DPRINTF(1, "%.8s listed as downloaded until the restart only", song_ptr->SongNo);
}

bool download_queue_store(void) {
    const char path[] = CLOUD_DATA_DIR "/vexo_download_list.txt";
    const size_t bytes = (size_t)std::min<int>(FtpDownSongCount, FTP_DOWN_LIST_MAX) * sizeof(SONGDATA);
    if (safe_file_holds(path, g_Down_List, bytes)) return true;
    if (safe_replace_file(path, g_Down_List, bytes) == SAFE_FILE_OK) return true;
    DPRINTF(1, "%s not written: it keeps the queue it held", path);
    return false;
}

int write_file_add(const char* path, const void* buffer, int count) {
    // Whole records or none: a short append is cut off again.
    if (count < 0 || safe_append_file(path, buffer, (size_t)count) != 0) {
        DPRINTF(2, "%s: %d bytes not appended", path, count);
        return -1;
    }
    sync();
    return count;
}
