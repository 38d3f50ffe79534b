// The cloud download thread: the public address, the login, the machine report, the 100 ms
// loop and its song step, and the disk scan with the automatic deletion it runs when no disk has
// room. The loop's pieces are callable one by one, so a test can drive the thread's work on its
// own thread under the manual clock.
//
// Threads: everything here runs on the download thread (or a test standing in for it), except
// ftp_thread_stop (Cleanup) and the readers named beside each global.
#pragma once
#include <atomic>
#include <cstddef>

#include "core/boot/program_version.h"
#include "core/setup.h"

// The public address as dotted text: written by the download thread before it sets the cloud
// state past DOMAIN_RESOLVE_ERROR (that store publishes it); read by the feedback screen after.
extern char wlanip[16];
// Index of the cloud host that accepted the login: download thread writes, requests read.
extern std::atomic<int> cloud_server_login_index;

// The software version the machine runs, as the service knows it.
#define CLOUD_SW_VERSION kvod_program_version

// The three base URLs of the cloud hosts, tried in this order: the download thread loads them
// at its start (cloud_hosts_load) and alone reads them afterwards.
extern char cloud_server_domain[3][128];
void cloud_hosts_load(void);
// The base URL of the host that accepted the login.
inline const char* cloud_base(void) { return cloud_server_domain[cloud_server_login_index.load()]; }

// ---- The pieces of the thread.
// Scans the first line of an address-echo reply (GBK) for a dotted IPv4 address: 0 with the
// address copied into ip (16 bytes), -1 when the line holds none.
int cloud_echo_scan(const char* reply, char* ip);
void cloud_Parse_IP(void);
// The login over the three hosts; returns once logged in (state 8) or parked for good (states
// 0, 2, 3: false), or when the thread is told to stop (false).
bool cloud_server_login(void);
int cloud_upload_machineinfo(void);
// Loads "vexo_download_list.txt" into g_Down_List: the records that count.
int ftp_down_list_load(void);
// One pass of the 100 ms loop, its sleeps included.
void ftp_thread_pass(void);
// The song step of the loop for entry 0 of the queue.
void ftp_song_step(void);
// Song tries that failed in a row (a song stored or refused ends the run). The download thread
// only (tests: before it runs).
extern int cloud_song_failures;
// The wait after the n-th failed try in a row: 5 s, doubled at each further failure, at most
// 5 minutes, so a song the service cannot give is not asked for every few seconds.
unsigned cloud_song_retry_ms(int failures);

// ---- Songs.
// The song's place on a disk ("song/12/34/56/12345678" or "song/1/23/12345") into path (n
// bytes): 5 or 8, the digits of the file name.
int ftp_get_song_path(const char* song_no, char* path, size_t n = 64);
// The extension a song file keeps, cut from its URL (last '.' up to the last '?'): 0 with the
// extension (".mpg") in ext, -1 when it is none of the song types the machine plays.
int cloud_song_extension(const char* url, char* ext, size_t n);
// cloud_download_song's result when the service names a file of none of the song types: no
// retry can store the song.
constexpr int CLOUD_SONG_REFUSED = -2;
// Fetches the song into the song tree of the download disk: 0, -1 when it failed (it may be
// tried again), or CLOUD_SONG_REFUSED.
[[nodiscard]] int cloud_download_song(const char* songno);

// ---- Disks and automatic deletion.
void Ftp_Get_Hard_Disk_Msg(void);
void Auto_Del_Song_Proc(void);
// The main loop's part of a deletion run: reloads the catalogue and its cloud part (message of
// the download thread, main thread, lock taken here).
void auto_delete_reload(void);

// ---- Steps of the version files.
int cloud_download_update_file(void);
int download_update_file(int index, unsigned suffix_no);
// A program package part is fetched under its name with this added, and takes its name once it
// is whole on the disk.
constexpr const char* CLOUD_PACKAGE_FETCHING = ".dl";
int cloud_download_song_sheet(void);
[[nodiscard]] int cloud_download_new_song_sheet(void);
[[nodiscard]] int cloud_download_ad_file(void);

// ---- Stopping.
// True once Cleanup asked the thread to end: its sleeps and transfers end early.
bool ftp_thread_quitting(void);
// Sleeps ms in platform sleeps: false when the thread is told to stop meanwhile.
bool ftp_sleep_ms(unsigned ms);
// Asks the thread to end (Cleanup, before it joins the thread); a transfer in progress ends by
// the abort path. ftp_thread_reset_quit forgets the request (tests, and a new start).
void ftp_thread_request_stop(void);
void ftp_thread_reset_quit(void);

// ---- Requests of the thread that the main loop serves on its next pass (the thread never
// draws): the download-queue badge, the TV deletion banner (1 show, 0 clear, -1 nothing asked).
extern std::atomic<bool> cloud_badge_request;
extern std::atomic<int> cloud_delete_banner_request;
// The download-queue page is the current page: the main loop writes it every pass, the thread
// reads it (the page handlers themselves are the main thread's).
extern std::atomic<bool> cloud_queue_page_current;
// Serves the requests above and publishes the page. Main loop, once a pass.
void ftp_thread_main_pass(void);
