// Song drives: hot-plug, mounting at "/mnt/net%d" and the drive count in "/tmp/mount_count"
// (Get_MountCount is declared with the catalogue services in core/setup.h). The same check
// watches the USB Wi-Fi dongle.
#pragma once
#include <atomic>
#include <mutex>
#include <sys/types.h>

// Wi-Fi state of the dongle check (Get_MountCount mode 1, main thread); read by the setup
// pages and the Wi-Fi link job.
extern std::atomic<bool> wlan_exist_flag;        // dongle present
extern std::atomic<unsigned char> wlan0_mode;    // 0 wired only, 1 access point
extern unsigned char wifi_Passwdflag_bak;        // WifiPasswdFlag when the access point started
// Network of the last client link (32-byte name and NUL): the link layer writes it holding
// essid_buf_bak_mutex (a leaf lock), readers copy it under the same lock.
extern char essid_buf_bak[33];
extern std::mutex essid_buf_bak_mutex;

// 1 when a line of "/etc/mtab" contains path, 0 when none does, -1 when it cannot be read.
int be_mounted_dir(const char* path);
// Creates with mode every directory of path that is missing (each prefix ending in '/' and
// the whole path). 0, or -1 at the first mkdir that fails or for a path of 260 bytes or more.
int make_dirent(const char* path, mode_t mode);

// The dongle part of Get_MountCount mode 1 (main thread): names and starts the access point
// or hands over to the Wi-Fi link job when the dongle comes or goes.
void wifi_dongle_check(void);
void wifi_dongle_reset(void);

// The drive check of the main loop's timers run at once, for a key that wants a drive the
// kernel lists already (a stick plugged a moment ago) before the next timed check has mounted
// it. False, and nothing done, when the kernel's partition list is as the last check left it.
// Main thread.
bool drives_check_now(void);
// The song drives the kernel lists now (drive N is mounted at "/mnt/netN" while N are listed),
// -1 when its list cannot be read: the count the next drive check will write. Only reads, so
// any thread.
int drives_listed(void);
// Forgets what earlier checks saw (partition list, count file time, dongle), as at program
// start. For tests.
void mount_check_reset(void);
