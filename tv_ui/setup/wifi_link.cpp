// The client link, the address set-up and the access-point switches.
#include "tv_ui/setup/wifi_link.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/shell_quote.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/wifi_store.h"
#include "tv_ui/tv_menu.h"

std::recursive_mutex wifi_link_mutex;
char essid_buf[33];
char g_net_passwd[21];
char security_mode = '0';
char g_wifi_passwd[9] = KVOD_DEFAULT_AP_PASSPHRASE;
char g_wifi_passwd_bak[9];

namespace {
// Set by the last Link_Get_IP (under wifi_link_mutex), read by the page that asked for it.
std::atomic<bool> g_config_unsaved{false};
// The last link came up but what the next start links by was not all written; written by
// Link_Get_IP under wifi_link_mutex, read by the pages.
std::atomic<bool> g_link_unsaved{false};
// The last address applied is in use but not in the address file; the same writer and readers.
std::atomic<bool> g_address_unsaved{false};
}  // namespace

namespace {
constexpr const char* kAddressFile = "/mnt/prog_tolm/palmip.txt";

void run(const char* fmt, const char* a = nullptr, const char* b = nullptr) {
    char cmd[256];
    snprintf(cmd, sizeof cmd, fmt, a, b);
    exec_command(cmd);
}

// The interface an operator's address goes to in the current role.
const char* role_device() {
    unsigned char mode = wlan0_mode;
    return mode == 1 ? "br0" : mode == 2 ? "wlan0" : "eth0";
}

// The address alone, no line end, replaced whole so a power cut never leaves half an address.
// False when it could not be written (the writer logged why; the old file stays).
[[nodiscard]] bool write_address_file(const char* ip) {
    const bool written = safe_replace_file(kAddressFile, ip, strlen(ip)) == SAFE_FILE_OK;
    sync();
    return written;
}

// The connect line for the log: the key of a WEP command is not shown.
void log_connect(const char* cmd) {
    const char* key = strstr(cmd, " key ");
    DPRINTF(1, "input_cmd = %.*s%s", key ? (int)(key - cmd) : (int)strlen(cmd), cmd, key ? " key ***" : "");
}

// The first line of the interface listing that holds "addr:", kept in "/mnt/wlan0_tmp".
bool listed_address(const char* device, char* line, size_t n) {
    char cmd[64];
    snprintf(cmd, sizeof cmd, "ifconfig %s > /mnt/wlan0_tmp", device);
    exec_command(cmd);
    FILE* f = plat_fopen("/mnt/wlan0_tmp", "r");
    if (f == nullptr) {
        DPRINTF(1, "open /mnt/wlan0_tmp fail");
        return false;
    }
    std::string kept;
    char buf[128];
    bool found = false;
    while (fgets(buf, sizeof buf, f) != nullptr) {
        if (strstr(buf, "addr:") == nullptr) continue;
        if (!found) snprintf(line, n, "%s", buf);
        found = true;
        kept += buf;
    }
    fclose(f);
    if ((f = plat_fopen("/mnt/wlan0_tmp", "w")) != nullptr) {
        fputs(kept.c_str(), f);
        fclose(f);
    }
    return found;
}

// The address of an "inet addr:" line, when it is one an operator could have set.
bool leased(const char* line, char* ip) {
    if (strncmp(line, "          inet addr:", 20) != 0) return false;
    const char* b = strchr(line, ':') + 1;
    const char* e = strchr(b, ' ');
    if (e == nullptr || e - b > 15) return false;
    char text[16] = {};
    memcpy(text, b, (size_t)(e - b));
    if (!wifi_address_valid(text)) return false;
    memcpy(ip, text, sizeof text);
    return true;
}

// Comments the passphrase lines of the access point out, or back in.
void comment_ap_passphrase(bool on) {
    exec_command(on ? "sed -i 's/#wpa/wpa/g' /mnt/wifi/hostapd.conf" : "sed -i 's/wpa/#wpa/g' /mnt/wifi/hostapd.conf");
}

// n decimal digits and nothing else.
bool digits(const char* s, size_t n) { return strlen(s) == n && strspn(s, "0123456789") == n; }

// One dotted group: digits without a leading zero, value within [lo, hi].
bool group(const char*& p, int lo, int hi) {
    int v = 0, n = 0;
    const char* b = p;
    while (*p >= '0' && *p <= '9' && n < 4) v = v * 10 + (*p++ - '0'), n++;
    if (n == 0 || n > 3 || (n > 1 && *b == '0')) return false;
    return v >= lo && v <= hi;
}
}  // namespace

void wifi_linked_name(char* out) {
    std::lock_guard<std::mutex> lk(essid_buf_bak_mutex);
    memcpy(out, essid_buf_bak, sizeof essid_buf_bak);
}

bool wifi_client_linked_name(char* out) {
    wifi_linked_name(out);
    if (wlan0_mode == 2 && wlan_exist_flag) return true;
    out[0] = '\0';
    return false;
}

bool wifi_address_valid(const char* text) {
    const char* p = text;
    const int lo[4] = {1, 0, 0, 1}, hi[4] = {223, 255, 255, 254};
    for (int g = 0; g < 4; g++) {
        if (!group(p, lo[g], hi[g])) return false;
        if (g < 3 && *p++ != '.') return false;
    }
    return *p == '\0';
}

bool wifi_address_apply(const char* text) {
    if (!wifi_address_valid(text)) return false;
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    g_address_unsaved = !write_address_file(text);
    snprintf(host_ip, sizeof host_ip, "%s", text);
    char device[8];
    snprintf(device, sizeof device, "%s", role_device());
    SetLocalIp(host_ip, device);
    return true;
}

bool wifi_address_set(const char* text) {
    if (!wifi_address_valid(text)) return false;
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    char ip[16], device[8];
    snprintf(ip, sizeof ip, "%s", text);
    snprintf(device, sizeof device, "%s", role_device());
    if (SetLocalIp(ip, device) != 0) return false;
    snprintf(host_ip, sizeof host_ip, "%s", ip);
    g_address_unsaved = !write_address_file(ip);
    return true;
}

void Get_Set_Ip(const char* device) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    exec_command("killall -9 udhcpc");
    run("udhcpc -n -i %s", device);
    char line[128] = {}, ip[16];
    if (listed_address(device, line, sizeof line)) {
        if (strncmp(line, "          inet addr:", 20) == 0) {
            if (leased(line, ip)) {
                snprintf(host_ip, sizeof host_ip, "%s", ip);
                DPRINTF(1, "auto get ip %s", host_ip);
                if (!write_address_file(host_ip)) DPRINTF(1, "leased address %s not stored: in use until the restart", host_ip);
            }
            return;
        }
    }
    FILE* f = plat_fopen(kAddressFile, "r");
    if (f == nullptr) return;
    char stored[16] = {};
    size_t n = fread(stored, 1, 15, f);
    fclose(f);
    stored[n] = '\0';
    if (!wifi_address_valid(stored)) {
        DPRINTF(1, "stored address is no machine address: not applied");
        return;
    }
    memcpy(host_ip, stored, sizeof stored);
    char dev[8];
    snprintf(dev, sizeof dev, "%s", device);
    SetLocalIp(host_ip, dev);
    DPRINTF(1, "static get ip  %s", host_ip);
}

bool wifi_connect_command(char mode, char* cmd, size_t n) {
    char name[80], key[56];
    if (mode == '1') return snprintf(cmd, n, "wpa_supplicant -Dwext -iwlan0 -c /mnt/vod_tolm/wpa_supplicant.conf -B") < (int)n;
    if (mode != '0' && mode != '2') return false;
    if (shell_quote(essid_buf, name, sizeof name) < 0) return false;
    if (mode == '0') return snprintf(cmd, n, "iwconfig wlan0 essid %s", name) < (int)n;
    if (shell_quote(g_net_passwd, key, sizeof key) < 0) return false;
    return snprintf(cmd, n, "iwconfig wlan0 essid %s key %s", name, key) < (int)n;
}

bool Link_Get_IP(int mode, const char* input_cmd) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    g_config_unsaved = false;
    g_link_unsaved = false;
    bool unsaved = false;           // what the next start links by is not all written
    bool config_unwritten = false;  // the configuration is the old network's: it is not marked
    // The configuration goes first: a link that reads it (WPA) is not tried on the old one, and
    // nothing of the current role is torn down for it.
    if (mode == 1 && !wifi_write_client_config(essid_buf, g_net_passwd)) {
        if (strstr(input_cmd, kClientConfig) != nullptr) {
            DPRINTF(1, "link to %s not tried: its configuration could not be written", essid_buf);
            g_config_unsaved = true;
            return false;
        }
        DPRINTF(1, "%s keeps the network linked before: the next start links that one", kClientConfig);
        unsaved = config_unwritten = true;
    }
    exec_command("brctl delif br0 wlan0");
    exec_command("ifconfig br0 down");
    exec_command("brctl delbr br0");
    exec_command("ifconfig eth0 down");
    exec_command("iwconfig wlan0 essid \"kvod-none\"");
    if (wlan0_mode == 1) {
        exec_command("killall hostapd");
        exec_command("killall udhcpd");
    } else if (wlan0_mode == 2) {
        exec_command("killall wpa_supplicant");
        exec_command("killall udhcpc");
    }
    exec_command("ifconfig wlan0 up");
    log_connect(input_cmd);
    if (input_cmd[0] != '\0') exec_command(input_cmd);
    BKNI_Sleep(3000);
    char buffers[10] = {};
    if (FILE* f = plat_fopen("/sys/class/net/wlan0/operstate", "r")) {
        size_t n = fread(buffers, 1, 9, f);
        buffers[n] = '\0';
        fclose(f);
    }
    DPRINTF(1, "buffers = %s", buffers);
    if (strncmp(buffers, "up", 2) != 0) {
        wlan0_mode = 0;
        exec_command("ifconfig eth0 up");
        exec_command("killall wpa_supplicant");
        return false;
    }
    wlan0_mode = 2;
    thread_flag = 1;
    {
        std::lock_guard<std::mutex> name_lk(essid_buf_bak_mutex);
        memcpy(essid_buf_bak, essid_buf, sizeof essid_buf_bak);
    }
    Get_Set_Ip("wlan0");
    // The link stands either way; what is not stored is not offered again, and the page says so.
    if (mode == 1 && security_mode != '0' && !wifi_store_password(essid_buf, g_net_passwd)) {
        DPRINTF(1, "the password of %s not stored: it is asked again next time", essid_buf);
        unsaved = true;
    }
    if (mode == 1 && !config_unwritten && !wifi_mark_client_config(security_mode)) {
        DPRINTF(1, "%s not marked with the link's security: the next start may not link %s", kClientConfig, essid_buf);
        unsaved = true;
    }
    if (unsaved) DPRINTF(1, "linked to %s until the restart: its choice is not written", essid_buf);
    g_link_unsaved = unsaved;
    return true;
}

bool wifi_link_config_unsaved(void) { return g_config_unsaved; }

bool wifi_link_unsaved(void) { return g_link_unsaved; }

bool wifi_address_unsaved(void) { return g_address_unsaved; }

bool Auto_Link(void) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    FILE* f = plat_fopen(kClientConfig, "r");
    if (f == nullptr) {
        DPRINTF(1, "open /mnt/vod_tolm/wpa_supplicant.conf fail!");
        return false;
    }
    char head[8] = {}, name[64] = {}, passwd[64] = {};
    bool read = fgets(head, 7, f) && fgets(name, sizeof name, f) && fgets(passwd, sizeof passwd, f);
    fclose(f);
    if (!read) return false;
    auto field = [](const char* line, char* out, size_t n) {
        snprintf(out, n, "%s", line + (line[0] ? 1 : 0));
        out[strcspn(out, "\r\n")] = '\0';
    };
    field(name, essid_buf, sizeof essid_buf);
    field(passwd, g_net_passwd, sizeof g_net_passwd);
    DPRINTF(1, "essid_buf = %s,g_net_passwd = %s", essid_buf, g_net_passwd[0] ? "***" : "");
    char cmd[160] = {};
    char mode = strncmp(head, "#1", 2) == 0 ? '1' : strncmp(head, "#2", 2) == 0 ? '2' : strncmp(head, "#0", 2) == 0 ? '0' : 0;
    if (mode != 0 && !wifi_connect_command(mode, cmd, sizeof cmd)) cmd[0] = '\0';
    return Link_Get_IP(0, cmd);
}

bool wifi_apply_ap_settings_tv(void) {
    bool changed = false;
    if (g_basic_setting.WifiPasswdFlag != wifi_Passwdflag_bak) {
        wifi_Passwdflag_bak = g_basic_setting.WifiPasswdFlag;
        comment_ap_passphrase(wifi_Passwdflag_bak == 1);
        changed = true;
    }
    if (digits(g_wifi_passwd_bak, 8) && digits(g_wifi_passwd, 8) && strcmp(g_wifi_passwd_bak, g_wifi_passwd) != 0) {
        run("sed -i 's/wpa_passphrase=%s/wpa_passphrase=%s/g' /mnt/wifi/hostapd.conf", g_wifi_passwd_bak, g_wifi_passwd);
        memcpy(g_wifi_passwd_bak, g_wifi_passwd, sizeof g_wifi_passwd_bak);
        changed = true;
    }
    return changed;
}

bool wifi_apply_ap_settings_touch(unsigned char on, const char* passphrase, unsigned char* file_on,
                                  char* file_passphrase) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    bool changed = false;
    if (on != *file_on) {
        comment_ap_passphrase(on == 1);
        *file_on = on;
        g_basic_setting.WifiPasswdFlag = on;
        wifi_Passwdflag_bak = on;
        changed = true;
    }
    // Only digits reach the sed line: the old passphrase comes from the file, the new one typed.
    const size_t old_len = strlen(file_passphrase);
    if (digits(passphrase, 8) && strcmp(passphrase, file_passphrase) != 0) {
        if (digits(file_passphrase, old_len)) {
            run("sed -i 's/wpa_passphrase=%s/wpa_passphrase=%s/g' /mnt/wifi/hostapd.conf", file_passphrase, passphrase);
            memcpy(file_passphrase, passphrase, 9);
            changed = true;
        } else {
            DPRINTF(1, "hostapd.conf passphrase is not digits: not replaced");
        }
    }
    if (changed)
        for (const char* cmd : {"killall udhcpc", "brctl addbr br0", "killall hostapd", "killall udhcpd", "/mnt/wifi/wifi.sh"})
            exec_command(cmd);
    return changed;
}

void wifi_switch_to_access_point(bool touch) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    exec_command("killall udhcpc");
    exec_command("brctl addbr br0");
    if (wlan0_mode == 1 && !touch) {
        exec_command("killall hostapd");
        exec_command("killall udhcpd");
    } else if (wlan0_mode == 2) {
        exec_command("killall wpa_supplicant");
        exec_command("ifconfig eth0 up");
        exec_command("ifconfig wlan0 down");
        exec_command("brctl delif br0 eth0");
        Get_Set_Ip("eth0");
    }
    exec_command("/mnt/wifi/wifi.sh");
    wlan0_mode = 1;
}
