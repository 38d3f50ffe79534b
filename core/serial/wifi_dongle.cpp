// The USB Wi-Fi dongle: when it appears the access point is named after the machine and
// started (or the link job connects as a client); when it goes the link job falls back to
// the wired network.
#include <cstdio>
#include <cstring>

#include "core/drives/drives.h"
#include "core/setup.h"
#include "core/shell_quote.h"
#include "core/log/vexo_debug.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/vexo_vga.h"

// Written by the dongle check on the main thread.
std::atomic<bool> wlan_exist_flag{false};
std::atomic<unsigned char> wlan0_mode{0};
unsigned char wifi_Passwdflag_bak;
// The network of the last client link; guarded by essid_buf_bak_mutex.
char essid_buf_bak[33];
std::mutex essid_buf_bak_mutex;

namespace {
char wlan_exist;  // the dongle at the last check; main thread only

void start_link_job(int job) {
    thread_flag = job;
    if (vexo_create_thread_check_link_status() != 0) printf("vexo_create_thread_check_link_status false\n");
}

// SN comes from the front-panel controller; only nine digits go into a command line.
bool serial_is_nine_digits() {
    for (int i = 0; i < 9; i++) {
        if (SN[i] < '0' || SN[i] > '9') return false;
    }
    return SN[9] == '\0';
}

// The first line of the access-point configuration becomes "ssid=ZQ-F47_" and digits 6 to 9
// of the serial number.
void name_access_point() {
    if (!serial_is_nine_digits()) {
        DPRINTF(2, "serial number is not nine digits: the access point keeps its name");
        return;
    }
    char script[48], quoted[64], command[128];
    snprintf(script, sizeof script, "1 issid=%s_%.4s", "ZQ-F47", SN + 5);
    if (shell_quote(script, quoted, sizeof quoted) < 0) return;
    exec_command("sed '1d' -i /mnt/wifi/hostapd.conf");
    snprintf(command, sizeof command, "sed %s -i /mnt/wifi/hostapd.conf", quoted);
    exec_command(command);
}
}  // namespace

void wifi_dongle_check(void) {
    if (!wlan_boot_flag) return;
    if (!plat_exists("/proc/net/rtl8188eu")) {
        wlan0_mode = 0;
        wlan_exist_flag = false;
        if (!wlan_exist) return;
        // A job still running is asked to stop; the wired fallback starts at a later check.
        if (wifi_link_job_busy()) {
            wifi_link_job_cancel();
            return;
        }
        start_link_job(3);
        wlan_exist = 0;
        return;
    }
    if (wlan_exist) return;
    if (wifi_link_job_busy()) return;  // plugged again while a job runs: the next check
    name_access_point();
    if (g_basic_setting.RT62_onoff_flag == 1) {
        exec_command("brctl addbr br0");
        exec_command("/mnt/wifi/wifi.sh &");
        wifi_Passwdflag_bak = g_basic_setting.WifiPasswdFlag;
        wlan0_mode = 1;
    } else {
        start_link_job(2);
    }
    wlan_exist = 1;
    wlan_exist_flag = true;
}

void wifi_dongle_reset(void) {
    wlan_exist = 0;
    wlan0_mode = 0;
    wlan_exist_flag = false;
}
