// Network and cloud services, as the core calls them.
#pragma once
#include <atomic>
#include <mutex>

#include "net/ftp_server.h"

// Set once by the cloud thread when the wired interface is configured; enables the Wi-Fi
// dongle check of the drive refresh (main thread).
extern std::atomic<bool> wlan_boot_flag;
// Lock of "song_vexo_diff_app.txt" between the cloud thread and the catalogue load.
extern std::mutex cloud_diff_mutex;
// Rebuilds the list of server songs missing locally from the loaded catalogue (main thread).
void get_cloud_different_song_list_file(void);

void* Ftp_thread_run(void* arg);
void in_single_inpad_service(int port);
int create_thread_wechat(void);
// The machine's pairing id at the WeChat relay as text, empty until the relay sent one; 1 once
// the id is older than 120 s. The WeChat client writes both; the TV banners read them.
extern char g_wechat_bind_id[16];
extern std::atomic<bool> g_wechat_id_time_out;
void palm(void);
void zav_main_thread_communicate(void);
