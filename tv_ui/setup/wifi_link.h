// The Wi-Fi link layer shared by the TV network pages and the touch network screens: the scan,
// the password store, the client configuration, the client link, the address set-up, the
// access-point switches and the link job that runs on a thread of its own.
//
// Threads: the main thread (pages) and the link job both run link operations. Each operation
// and every touch of essid_buf, g_net_passwd, security_mode and the Wi-Fi files holds
// wifi_link_mutex (recursive: operations call each other). It comes before every other lock of
// the machine; nothing that draws takes it. essid_buf_bak is written under it and read through
// wifi_linked_name, which takes only its own leaf lock.
#pragma once
#include <mutex>

#include "core/drives/drives.h"

extern std::recursive_mutex wifi_link_mutex;

// Guarded by wifi_link_mutex.
extern char essid_buf[33];     // the network being chosen or tried (32-byte name and NUL)
extern char g_net_passwd[21];  // its password, at most 20 characters
extern char security_mode;     // '0' open, '1' WPA, '2' WEP key, 0 not found in the scan
// The access-point passphrase as edited on the TV and as last read from or written to its
// configuration (main thread).
extern char g_wifi_passwd[9];
extern char g_wifi_passwd_bak[9];

// Copies the network of the last client link (33 bytes with its NUL).
void wifi_linked_name(char* out);
// The network the client link holds now (33 bytes): true while the dongle is there and the
// client link stands; else false with out empty.
bool wifi_client_linked_name(char* out);

// Scans and writes "/mnt/wifi/wlan0.txt" (the cells, encryption and signal lines edited) and
// "/mnt/wifi/essidlist.txt" (name, on/off, signal: three lines a network). false when the scan
// output cannot be read.
bool wifi_scan(void);
// Security mode of essid_buf from the last scan: '0', '1', '2', or 0 when not found.
char Check_Passwd_Mode(void);
// true with the stored password in g_net_passwd when the store has essid (matched whole).
bool Check_Islinked(const char* essid);
// Copies src to dest with a backslash before each of $ & * [ ' and \; no terminator.
void Copy_Add_Backslash(char* dest, const char* src);
// The connect command for essid_buf and g_net_passwd by security mode into cmd (names and keys
// as quoted shell words); false for an unknown mode or a line that does not fit.
bool wifi_connect_command(char mode, char* cmd, size_t n);

// Client link: tears the current role down, connects with input_cmd and judges the link after
// 3 s. mode 1 writes the client configuration first (a link that reads it is not tried when it
// could not be written) and stores the password afterwards (a failure logged).
bool Link_Get_IP(int mode, const char* input_cmd);
// True when the last Link_Get_IP did not try its link because the client configuration the
// link reads could not be written (the old one kept): the page then says setting_unsaved_text()
// rather than that the link failed.
bool wifi_link_config_unsaved(void);
// True when the last Link_Get_IP linked but could not write all that the next start links by
// (the client configuration, its mark, the password): the page then says that the link lasts
// until the restart (setting_unsaved_in_use_text) rather than that it was made.
bool wifi_link_unsaved(void);
// Reconnects to the network of the last successful link; false when none is stored.
bool Auto_Link(void);
// Gives device ("eth0", "wlan0", "br0") an address by DHCP, else the stored one.
void Get_Set_Ip(const char* device);

// A machine address an operator may set: four decimal groups without leading zeros, the first
// 1-223, the middle two 0-255, the last 1-254.
bool wifi_address_valid(const char* text);
// Applies a valid address: "/mnt/prog_tolm/palmip.txt", host_ip and the interface of
// wlan0_mode. false (nothing done) for an invalid one.
bool wifi_address_apply(const char* text);
// Applies a valid address to the interface of wlan0_mode; host_ip and the address file follow
// only when the interface took it. false (nothing kept) for an invalid or refused address.
bool wifi_address_set(const char* text);
// True when the last address applied (wifi_address_apply, wifi_address_set) is in use but the
// address file could not be written: the page says that it lasts until the restart.
bool wifi_address_unsaved(void);

// The access-point passphrase and its state from "/mnt/wifi/hostapd.conf" (the first 16 lines):
// passphrase gets the 8 characters after "wpa_passphrase=", on 1 when the line is active.
// false when the file or the line is missing.
bool wifi_read_ap_passphrase(char* passphrase, unsigned char* on);
// The TV's passphrase settings into "/mnt/wifi/hostapd.conf"; true when anything changed.
bool wifi_apply_ap_settings_tv(void);
// The touch screen's passphrase settings into "/mnt/wifi/hostapd.conf": the state on when it
// differs from *file_on (WifiPasswdFlag follows), the 8-digit passphrase when it differs from
// file_passphrase (9 bytes); both then hold what the file holds. When anything changed the
// access point restarts (wlan0_mode kept) and the result is true.
bool wifi_apply_ap_settings_touch(unsigned char on, const char* passphrase, unsigned char* file_on,
                                  char* file_passphrase);
// Switches wlan0 to the access point; touch drops the daemon stops of an access point.
void wifi_switch_to_access_point(bool touch);

// The link job: one at a time. Starts thread_flag's job after joining a finished one; -1 when
// a job still runs or the thread cannot be made. Main thread and the strip thread.
int wifi_link_job_start(void);
bool wifi_link_job_busy(void);
// Asks a running job to end between networks, without waiting.
void wifi_link_job_cancel(void);
// Asks a running job to stop between networks and joins it within timeout_ms (Cleanup).
bool wifi_link_job_stop(unsigned timeout_ms);
