// The cloud side's shared download state: the download queue and its file, the songs downloaded
// in this run, the cloud link state and step words, the progress record, the disk summary and
// the version files of the cloud steps. The download thread, the main loop's message handlers,
// the tablet service and the touch pages all read and change them; each definition says who
// writes it and what guards it.
#pragma once
#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>

#include "core/setup.h"

// Data directory of every file below.
#define CLOUD_DATA_DIR "/mnt/vod_tolm"

// ---- Download queue: entry 0 is the song being downloaded.
constexpr int FTP_DOWN_LIST_MAX = 999;
// Guarded by f_inquery_mutex, which also guards "vexo_download_list.txt" (the queue's records in
// order, written right after each change) and the replacement of "newsong_server.txt". Never
// held together with another lock of the cloud side.
extern SONGDATA g_Down_List[FTP_DOWN_LIST_MAX];
extern uint16_t FtpDownSongCount;
extern std::mutex f_inquery_mutex;
// Replaces "vexo_download_list.txt" whole with the queue as it stands; true when stored. On a
// failure (logged) the file keeps the queue it held. Every writer of the queue file goes through
// it; the caller holds f_inquery_mutex.
[[nodiscard]] bool download_queue_store(void);

// ---- Songs downloaded since start, oldest first; "vexo_cloud_complete_list.txt" lists them all.
// Main thread only (the message handlers fill it, the pages read it).
extern SONGDATA c_DownCom_List[FTP_DOWN_LIST_MAX];
extern uint16_t FtpDownCompleteCount;

// ---- Cloud link state; the download-queue page shows msg row 43 + state while it is not
// CONNECT_SERVER_SUCCESS. Written by the download thread, read by the pages.
enum {
    AREA_ABNORMAL = 0,           // login answer 3
    MACHINE_NOT_REGISTERED = 1,  // login answer 1 (the next host is tried)
    MACHINE_NO_ERROR = 2,        // login answer 2
    SEND_DATA_ERROR = 3,         // any other login answer
    DOMAIN_RESOLVE_ERROR = 4,    // until the public address is known
    CONNECT_SERVER_FAILED = 5,   // until the login succeeds
    DISK_NO_SPACE = 6,           // no disk has 4096 MB free
    DISK_ERROR = 7,              // 20 or more failed file writes
    CONNECT_SERVER_SUCCESS = 8,  // logged in, working
};
extern std::atomic<char> Cloud_Server_Link_Flag;

// ---- Step of the download thread. Written by the download thread and the online-update screen.
enum {
    CLOUD_DOWN_SONG = 0,
    CLOUD_DOWN_NEW_SONGLIST = 1,
    CLOUD_DOWN_SONGLIST = 2,
    CLOUD_DOWN_UPDATE_FILE = 3,
    CLOUD_DOWN_AD_FILE = 4,
};
extern std::atomic<char> Ftp_Download_Type_Flag;

// ---- Words handed between the download thread, the pages and the tablet service.
// 1 while song downloads are paused: the download-queue page, the tablet service and the touch
// setup (which saves and restores it) write it; the download thread reads it.
extern std::atomic<int> Ftp_Pause_Start_Flag;
// Abort the song being downloaded: set by the queue page and the online-update screen, read by
// the transfer's callbacks, cleared by the download thread.
extern std::atomic<char> Ftp_Del_First_Song;
// 1 the queue changed, 2 a song finished: set by the download thread and the pages, read and
// cleared by the tablet service.
extern std::atomic<int> Ftp_Palm_DownLoad_Flag;
// The download-queue page must reload its lists: set by the download thread, cleared by the page.
extern std::atomic<int> cloud_download_list_fresh_flag;
// The 3-D song pages redraw their cloud marks: set by the song-sheet step of the download thread
// and the message handlers, cleared by the pages.
extern std::atomic<int> Cloud_Show_Refresh_Flag;
// The 3-D song pages go back to the home page: set after a song-sheet merge and by the setup
// pages, cleared by the song pages. Main thread only.
extern int Cloud_Go_To_Home_Flag;
// Package file number of the last version answer. Download thread only.
extern int SFFNo;
// Failed file writes of the transfers: counted by the transfer's write callback, read and reset
// by the download thread.
extern std::atomic<int> cloud_write_error_times;

// ---- Progress of the transfer in progress, four words in this order: the transfer's progress
// callback writes AllSize and CurSize, the download-queue page computes Present (per cent) and
// Speed (bytes a second); the download thread and the page clear it whole.
typedef struct {
    std::atomic<uint32_t> AllSize;
    std::atomic<uint32_t> CurSize;
    std::atomic<uint32_t> Present;
    std::atomic<uint32_t> Speed;
} FTP_DOWNLOADING_MESG;
static_assert(sizeof(FTP_DOWNLOADING_MESG) == 16);
extern FTP_DOWNLOADING_MESG Ftp_Downloading_Mesg;
void ftp_downloading_mesg_clear(void);

// ---- The song download's pace, for the queue page. cloud_last_byte_ms: the platform clock's
// millisecond of the running transfer's last byte (its start until one comes), 0 while none
// runs; written by the transfer's progress callback and the download thread. cloud_retry_at_ms:
// when the next try of a song whose try failed begins, 0 when none waits; written by the
// download thread. The page reads both.
extern std::atomic<uint64_t> cloud_last_byte_ms;
extern std::atomic<uint64_t> cloud_retry_at_ms;
// A running transfer that has had no byte for this long is shown as stalled; the transfer gives
// up at its own stall limit and the song is tried again after a wait.
constexpr uint64_t CLOUD_STALL_SHOWN_MS = 10000;
// The least free space a disk needs to take downloads, in MB.
constexpr int CLOUD_DISK_ROOM_MB = 4096;

// Songs of the queue whose last download failed (the thread tries each again in its turn), so
// the queue page can say so. Marked and cleared by the download thread (a failed try, a song
// that arrived or left the queue); read by the page. Guarded by a lock of its own, a leaf.
void cloud_song_failed(const char* songno, bool failed);
bool cloud_song_failing(const char* songno);
// No song marked, as at power-on.
void cloud_song_failed_forget(void);

// ---- Disk summary, rebuilt whole by every disk scan of the download thread (the TV setup and
// the message handlers set SongAll); every reader takes one member at a time.
typedef struct {
    std::atomic<int> all;       // GB of all system disks, each rounded down
    std::atomic<int> unused;    // MB the program may use on all system disks, each rounded down
    std::atomic<int> percent;   // unused * 100 / 1024 / all; 0 when all is 0
    std::atomic<int> SongAll;   // local songs
    std::atomic<char> HardDisk; // download disk 1..N; 0 when no disk has 4096 MB free
} HARD_DISK_MSG;
extern HARD_DISK_MSG hard_msg;

// ---- Version files: raw records, little-endian words.
// "song_txt_version_krpo.txt" (full sheet) and "newsong_txt_version_krpo.txt" (new-song sheet).
typedef struct {
    uint32_t version;           // the service's Vision of the sheet last downloaded
    uint32_t filesize;          // its announced size
    uint32_t contrast_version;  // version last merged into the catalogue (full sheet only)
} song_txt_version_file_stru;
static_assert(sizeof(song_txt_version_file_stru) == 12);

// "update_file_version.txt". The two texts always hold at most 15 characters and a NUL.
typedef struct {
    char server_version[16];  // newest software version announced (MaxVersion)
    uint32_t file_count;      // package parts (always 1)
    int update_flag;          // non-zero once the user started the online update
    char down_version[16];    // version being fetched
    uint32_t download_index;  // next part to fetch, from 1
    uint32_t suffix_number;   // time stamp naming the part files
    uint64_t file_size;       // announced package size, all ones until announced
} update_file_version_stru;
static_assert(sizeof(update_file_version_stru) == 56);

// 0, or -1 when the file cannot be written / does not hold a whole record.
[[nodiscard]] int create_song_txt_version_file(const char* path, const song_txt_version_file_stru* data);
int read_song_txt_version_file(const char* path, song_txt_version_file_stru* data);
[[nodiscard]] int create_update_version_file(const update_file_version_stru* data);
int read_update_version_file(update_file_version_stru* data);
// One read-modify-write of "update_file_version.txt" under the record's lock, so the cloud thread
// and the setup screens do not lose each other's changes. change gets the record (zeroed when it
// could not be read) and whether it was read; it returns true to have the record written back
// whole. The result of the write (0 or -1), or 1 when change wrote nothing. Any thread; the lock
// is a leaf (change takes no other lock).
[[nodiscard]] int update_version_modify(const std::function<bool(update_file_version_stru*, bool)>& change);

// Appends a downloaded song to c_DownCom_List (past FTP_DOWN_LIST_MAX songs the oldest leaves
// the table) and to "vexo_cloud_complete_list.txt". Main thread.
void ftp_Download_Complete_Order(const SONGDATA* song_ptr);
// Appends count bytes to a file and syncs: the bytes written, or -1.
[[nodiscard]] int write_file_add(const char* path, const void* buffer, int count);
