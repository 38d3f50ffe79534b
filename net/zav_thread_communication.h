// Network and cloud services, as the core calls them.
#pragma once
#include <atomic>
#include <cstdio>
#include <mutex>

#include "core/setup.h"
#include "net/ftp_server.h"

// Set once by the cloud thread when the wired interface is configured; enables the Wi-Fi
// dongle check of the drive refresh (main thread).
extern std::atomic<bool> wlan_boot_flag;
// Sets the IPv4 address ip_addr on the interface device and brings it up; 0, or -1 when an
// interface call fails.
int SetLocalIp(const char* ip_addr, char* device);
// Lock of "song_vexo_diff_app.txt" between the cloud thread and the catalogue load.
extern std::mutex cloud_diff_mutex;
// Rebuilds "song_vexo_diff_app.txt", the songs of the cloud sheet "song_server_list.txt" whose
// numbers the local part of g_SongData (sorted by number) lacks, in cmp_cloud_song order. Uses
// g_SongData past the local part as scratch: the caller reloads the catalogue afterwards. 0, or
// -1 when the sheet cannot be read or a work file cannot be made (the old list then stays).
// Main thread, with the catalogue lock held exclusively.
[[nodiscard]] int get_cloud_different_song_list_file(void);
// Rebuilds that list and reads the catalogue again from the merged lists: the local part from
// "pad_song_vexo.txt", the cloud part, the server-new marks and their pad file, the stroke keys.
// Main thread, with the catalogue lock held exclusively.
void cloud_catalogue_reread(void);
// The same with chunks of chunk_rows records, each sorted in scratch (chunk_rows rows of room,
// which may be the local part itself: it is read before the first chunk is sorted).
[[nodiscard]] int cloud_missing_list_build(unsigned chunk_rows, SONGDATA* scratch);
// Writes the sheet's records (173 bytes) whose number is eight digits and not among the
// local_count number-sorted local rows, in the 68-byte form, to chunk files of the data
// directory "file.<base + k>", chunk_rows a chunk. chunks receives the files made. 0, or -1 when
// a chunk cannot be created (those made stay for the caller to remove).
int cloud_sheet_split(FILE* sheet, const SONGDATA* local, int local_count, unsigned base, unsigned chunk_rows,
                      unsigned* chunks);
// Puts a deleted local song back on the cloud side: appends the cloud sheet's record of the
// number at song_no (its first 8 bytes) to "song_vexo_diff_app.txt". 1 put back, 0 the sheet
// does not offer it (or the number is not eight digits), -1 the sheet cannot be read or the
// list could not take the record (logged; it is whole as it was). The
// caller reloads the cloud part, which sets g_CloudCount. Any thread.
char Ftp_Delete_Song(const char* song_no);

// ---- Messages of the download thread to the main loop ----
enum {
    THREAD_COMM_CLOUD_SONG_LIST_DOWN_COMPLETE = 0,
    THREAD_COMM_CLOUD_NEW_SONG_LIST_DOWN_COMPLETE = 1,
    THREAD_COMM_CLOUD_SONG_DOWN_COMPLETE = 2,
    // An automatic deletion run ended: the catalogue and its cloud part are read again.
    THREAD_COMM_CLOUD_RELOAD = 3,
};
typedef struct {
    int action;      // THREAD_COMM_*
    void* data_ptr;  // the node's song for a finished song, else null
} zav_thread_comm_stru;
// A node holds its song inline; data_ptr of a song message points at it.
typedef struct zav_thread_comm_node_stru {
    struct zav_thread_comm_node_stru* next;
    zav_thread_comm_stru comm_data;
    SONGDATA song;
} zav_thread_comm_node_stru;

// The list, oldest first. Head and links are guarded by cloud_pthread_mutex; the download thread
// appends, the main loop takes and deletes. Nodes come from and go back to the platform allocator.
extern zav_thread_comm_node_stru* main_comm_head;
extern std::mutex cloud_pthread_mutex;
// Appends node (next null) at the tail. The caller holds the lock. 0.
int thread_comm_list_insert(zav_thread_comm_node_stru** head, zav_thread_comm_node_stru* node);
// The n-th node from 0, or null. The caller holds the lock.
zav_thread_comm_node_stru* thread_comm_list_get_node(zav_thread_comm_node_stru* head, unsigned n);
// Unlinks and frees the n-th node: 0, or -1 when there is none. The caller holds the lock.
int thread_comm_list_delete(zav_thread_comm_node_stru** head, unsigned n);
// Allocates a node for action (with a copy of song, which may be null) and appends it under
// the lock: 0, or -1 without memory. The download thread's post.
int thread_comm_post(int action, const SONGDATA* song);
// True while messages wait (the download thread waits for the list to drain after a song).
bool thread_comm_pending(void);

// The handlers of the drain, main thread only.
void cloud_song_sheet_complete_handling(void);
void cloud_song_complete_handling(const SONGDATA* song);
void ftp_Download_Complete_To_Order_List(const SONGDATA* song);
// Files a downloaded song into the catalogue table (local part in display order, its cloud row
// gone, stroke key and touch list kept in step), under the catalogue lock; true when the local
// row it matched lost its server-new mark.
bool cloud_song_place(const SONGDATA& song);

void* Ftp_thread_run(void* arg);
void in_single_inpad_service(int port);
int create_thread_wechat(void);
// The machine's pairing id at the WeChat relay as text (at most 15 characters), empty until the
// relay sent one; g_wechat_id_time_out true once the id is older than 120 s (and before any).
// The WeChat client writes both; the TV banners, the marquee and the service page read them.
// The id is guarded by g_wechat_bind_mutex: readers take a copy through wechat_bind_id_copy.
extern char g_wechat_bind_id[16];
extern std::mutex g_wechat_bind_mutex;
extern std::atomic<bool> g_wechat_id_time_out;
// A copy of the id into out (16 bytes, always terminated). Any thread.
void wechat_bind_id_copy(char* out);
// Replaces the id with the first len bytes of text, cut to 15 characters (len 0 clears it).
void wechat_bind_id_set(const char* text, size_t len);
bool wechat_bind_id_held(void);
void palm(void);
// The drain: handles every waiting message, oldest first. Main loop, once a pass; while a
// deletion from the TV song lists is open (new_delete_flag not 0) the messages wait.
void zav_main_thread_communicate(void);
