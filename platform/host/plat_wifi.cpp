/*
 * Plays six network tools against a simulated Wi-Fi world kept in files. plat_wifi_run takes the
 * state lock, reads the world afresh and hands the arguments to one handler. iwconfig and
 * wpa_supplicant set the link when the network and its key match, udhcpc needs that link before it
 * gives wlan0 an address, and ifconfig prints the address. Link, addresses and flags are held in
 * files rather than variables, so they last from one command to the next and a peer process can
 * change them.
 */
#include "platform/host/plat_wifi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr const char* kDriver = "/proc/net/rtl8188eu";
constexpr const char* kOperstate = "/sys/class/net/wlan0/operstate";
// The network wlan0 is associated with, and through which tool: "iw" or "wpa".
constexpr const char* kAssociation = "/var/run/wifi_association";
constexpr const char* kAddresses = "/var/run/net_address_";

struct Network {
    std::string kind;  // open, wpa, wep
    int signal = 0;
    std::string password;
    std::string name;
};

struct World {
    std::vector<Network> nets;
    // Pairs of device name and address, in file order; udhcpc takes the first pair for its device.
    std::vector<std::pair<std::string, std::string>> leases;
};

// The tools run on the command server's thread; the peer writes the world from its own process
// and replaces it whole.
std::mutex g_state_lock;

// A file that cannot be opened reads as empty text, which the callers take as no association, no
// address or an empty world. Reading stops at 1 MiB.
std::string read_text(const char* path) {
    std::string text;
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) return text;
    char buf[4096];
    size_t n;
    while (text.size() < (1u << 20) && (n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

// Makes each prefix that ends before a slash, and starts looking at index 1 to skip the root. For
// "/var/run/wifi_association" that is "/var" and then "/var/run"; the last part is left for the
// file itself.
void make_parents(const char* path) {
    std::string p = path;
    for (size_t at = p.find('/', 1); at != std::string::npos; at = p.find('/', at + 1))
        plat_mkdir(p.substr(0, at).c_str());
}

void write_text(const char* path, const std::string& text) {
    make_parents(path);
    FILE* f = plat_fopen(path, "w");
    if (f == nullptr) return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

void log_line(const std::string& line) {
    FILE* f = plat_fopen(PLAT_COMMAND_LOG, "a");
    if (f == nullptr) return;
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
}

// Empty fields are kept, so a net line that ends in a tab still has five fields, the last being
// the empty name of a hidden network.
std::vector<std::string> split(const std::string& line, char by) {
    std::vector<std::string> out;
    size_t b = 0;
    for (size_t at; (at = line.find(by, b)) != std::string::npos; b = at + 1) out.push_back(line.substr(b, at - b));
    out.push_back(line.substr(b));
    return out;
}

World load_world() {
    World w;
    std::istringstream in(read_text(PLAT_WIFI_WORLD));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f = split(line, '\t');
        // A line with another keyword or field count is skipped without an error, and the lines
        // after it still load.
        if (f.size() == 5 && f[0] == "net") {
            Network n{f[1], atoi(f[2].c_str()), f[3] == "-" ? "" : f[3], f[4]};
            w.nets.push_back(n);
        } else if (f.size() == 3 && f[0] == "lease") {
            w.leases.emplace_back(f[1], f[2]);
        }
    }
    return w;
}

bool plugged() { return plat_exists(kDriver); }

// An empty how drops the link. Otherwise the association file holds how, a tab and the name, and
// killall relies on that "wpa" and tab prefix to tell which tool made the link. The association is
// written before the state turns to "up".
void set_link(const std::string& how, const std::string& name) {
    if (how.empty()) {
        plat_remove(kAssociation);
        write_text(kOperstate, "down\n");
    } else {
        write_text(kAssociation, how + "\t" + name);
        write_text(kOperstate, "up\n");
    }
}

std::string association() { return read_text(kAssociation); }

// The result points into w.nets, so it lasts only as long as w is alive and unchanged. A hidden
// network is not matched even when an empty name is asked for, and the first of two equal names
// wins.
const Network* find(const World& w, const std::string& name) {
    for (const Network& n : w.nets)
        if (!n.name.empty() && n.name == name) return &n;
    return nullptr;
}

// The cells as the rtl8188eu driver lists them: ESSID, protocol, mode, frequency, encryption,
// bit rates, the "Extra:" line and IE lines of WPA cells, then quality and signal.
std::string scan(const World& w) {
    if (!plugged()) return "wlan0     Interface doesn't support scanning.\n";
    std::string out = "wlan0     Scan completed :\n";
    const std::string in = std::string(20, ' ');
    int cell = 1;
    for (const Network& n : w.nets) {
        char head[96];
        // The cell number also serves as the last byte of the address, in hex: the tenth network
        // is "Cell 10" with an address ending in 0A.
        snprintf(head, sizeof head, "          Cell %02d - Address: 00:1A:2B:3C:4D:%02X\n", cell, cell);
        out += head;
        out += in + "ESSID:\"" + n.name + "\"\n";
        out += in + "Protocol:IEEE 802.11bgn\n";
        out += in + "Mode:Master\n";
        out += in + "Frequency:2.437 GHz (Channel 6)\n";
        out += in + "Encryption key:" + (n.kind == "open" ? "off" : "on") + "\n";
        out += in + "Bit Rates:144 Mb/s\n";
        if (n.kind == "wpa") {
            out += in + "Extra:wpa_ie=dd160050f20101000050f20201000050f20201000050f202\n";
            out += in + "IE: WPA Version 1\n";
            out += in + "    Group Cipher : TKIP\n";
        }
        char q[80];
        snprintf(q, sizeof q, "Quality=%d/100  Signal level=%d/100  \n", n.signal, n.signal);
        out += in + q;
        cell++;
    }
    return out;
}

// iwconfig wlan0 essid NAME [key KEY]
int iwconfig(const World& w, const std::vector<std::string>& a) {
    if (a.size() < 4 || a[1] != "wlan0" || a[2] != "essid") return 0;
    // The old link goes before anything is checked, so a failed attempt leaves wlan0 unassociated.
    set_link("", "");
    if (!plugged()) return 1;
    const Network* n = find(w, a[3]);
    if (n == nullptr) return 0;
    const bool keyed = a.size() >= 6 && a[4] == "key";
    // An open network links only without a key and a wep one only with its exact key; a wpa one
    // does not link here. The status is 0 even when nothing matched, so the outcome shows in the
    // link state.
    if ((n->kind == "open" && !keyed) || (n->kind == "wep" && keyed && a[5] == n->password)) set_link("iw", n->name);
    return 0;
}

// The text of a quoted value of a configuration line: from the first quote to the last.
bool quoted_value(const std::string& line, const char* key, std::string& out) {
    size_t at = line.find_first_not_of(" \t");
    // The key must be the first thing after the blanks, so "ssid=" does not match a "scan_ssid=1"
    // line, nor "psk=" a line that starts with "#".
    if (at == std::string::npos || line.compare(at, strlen(key), key) != 0) return false;
    size_t b = line.find('"', at), e = line.rfind('"');
    // A lone quote is refused, because first and last are then the same; two adjacent quotes give
    // an empty value and count as found.
    if (b == std::string::npos || e <= b) return false;
    out = line.substr(b + 1, e - b - 1);
    return true;
}

// wpa_supplicant -Dwext -iwlan0 -c CONF -B: associates with the WPA network the file names.
int wpa_supplicant(const World& w, const std::vector<std::string>& a) {
    std::string conf;
    // Stopping one short of the end keeps a[k + 1] in range; a trailing "-c" without a file is
    // ignored, and the last "-c" wins.
    for (size_t k = 1; k + 1 < a.size(); k++)
        if (a[k] == "-c") conf = a[k + 1];
    if (conf.empty() || !plugged()) return 1;
    std::istringstream in(read_text(conf.c_str()));
    std::string line, ssid, psk;
    bool got_ssid = false, got_psk = false;
    while (std::getline(in, line)) {
        // The first value found for each key is kept, and later lines do not replace it.
        if (!got_ssid) got_ssid = quoted_value(line, "ssid=", ssid);
        if (!got_psk) got_psk = quoted_value(line, "psk=", psk);
    }
    const Network* n = got_ssid ? find(w, ssid) : nullptr;
    if (n != nullptr && n->kind == "wpa" && got_psk && psk == n->password) set_link("wpa", n->name);
    return 0;
}

std::string address_file(const std::string& dev) { return kAddresses + dev; }

// udhcpc -n -i DEVICE: a lease when the world has one and the device reaches the network.
int udhcpc(const World& w, const std::vector<std::string>& a) {
    std::string dev;
    for (size_t k = 1; k + 1 < a.size(); k++)
        if (a[k] == "-i") dev = a[k + 1];
    // Only wlan0 depends on an association; another device gets its lease without any link check.
    if (dev == "wlan0" && association().empty()) return 1;
    for (const auto& [d, ip] : w.leases) {
        if (d != dev) continue;
        write_text(address_file(dev).c_str(), ip);
        return 0;
    }
    return 1;
}

std::string ifconfig(const std::vector<std::string>& a) {
    if (a.size() < 2) return {};
    const std::string& dev = a[1];
    // With further arguments nothing is printed, and only "down" on wlan0 changes any state.
    if (a.size() > 2) {
        if (a[2] == "down" && dev == "wlan0") set_link("", "");
        return {};
    }
    std::string out = dev + "      Link encap:Ethernet  HWaddr 00:11:22:33:44:55  \n";
    const std::string ip = read_text(address_file(dev).c_str());
    if (!ip.empty()) out += "          inet addr:" + ip + "  Bcast:" + ip.substr(0, ip.rfind('.')) + ".255  Mask:255.255.255.0\n";
    out += "          UP BROADCAST RUNNING MULTICAST  MTU:1500  Metric:1\n\n";
    return out;
}

int killall(const std::vector<std::string>& a) {
    const std::string& what = a.back();
    // A link made by iwconfig survives, since its association starts with "iw".
    if (what == "wpa_supplicant" && association().rfind("wpa\t", 0) == 0) set_link("", "");
    return 0;
}
}  // namespace

int plat_wifi_run(int argc, const char* const* argv, std::string& out) {
    if (argc < 1) return -1;
    std::vector<std::string> a(argv, argv + argc);
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so a bare name is kept whole
    // while "/sbin/iwlist" becomes "iwlist".
    const std::string tool = a[0].substr(a[0].rfind('/') + 1);
    if (tool != "iwlist" && tool != "iwconfig" && tool != "wpa_supplicant" && tool != "udhcpc" &&
        tool != "ifconfig" && tool != "killall")
        return -1;
    // Held until the handler returns, so its reads and writes of the state files do not interleave
    // with the address and flags calls below.
    std::lock_guard<std::mutex> lk(g_state_lock);
    const World w = load_world();
    out.clear();
    if (tool == "iwlist") return out = scan(w), plugged() ? 0 : 1;
    if (tool == "iwconfig") return iwconfig(w, a);
    if (tool == "wpa_supplicant") return wpa_supplicant(w, a);
    if (tool == "udhcpc") return udhcpc(w, a);
    if (tool == "ifconfig") return out = ifconfig(a), 0;
    // killall without a name fails here, so its a.back() is a real argument and not the tool's own
    // name.
    return argc > 1 ? killall(a) : 1;
}

bool plat_wifi_plugged() { return plugged(); }

void plat_net_set_address(const char* device, const char* address) {
    std::lock_guard<std::mutex> lk(g_state_lock);
    write_text(address_file(device).c_str(), address);
    log_line(std::string("address ") + device + " " + address);
}

std::string plat_net_address(const char* device) {
    std::lock_guard<std::mutex> lk(g_state_lock);
    return read_text(address_file(device).c_str());
}

void plat_net_set_flags(const char* device, int flags) {
    std::lock_guard<std::mutex> lk(g_state_lock);
    // Flags sit beside the address in a file of their own, e.g. "/var/run/net_address_eth0.flags",
    // so setting one leaves the other alone.
    write_text((address_file(device) + ".flags").c_str(), std::to_string(flags));
    log_line(std::string("flags ") + device + " " + std::to_string(flags));
}

int plat_net_flags(const char* device) {
    std::lock_guard<std::mutex> lk(g_state_lock);
    const std::string text = read_text((address_file(device) + ".flags").c_str());
    return text.empty() ? 0 : atoi(text.c_str());
}

int plat_wifi_plug(const std::string& root, bool in) {
    // The paths are joined to the caller's root and used with plain host file calls, so this can
    // act on the root of a machine running in another process.
    const std::string driver = root + kDriver;
    if (!in) {
        std::remove(driver.c_str());
        std::remove((root + kAssociation).c_str());
        std::ofstream(root + kOperstate) << "down\n";
        return 0;
    }
    // mkdir makes one level at a time, so each parent stands before its child. Failures are
    // ignored, as the directories may exist already.
    for (const char* dir : {"/proc", "/proc/net", "/sys", "/sys/class", "/sys/class/net", "/sys/class/net/wlan0"})
        mkdir((root + dir).c_str(), 0755);
    std::ofstream(root + kOperstate) << "down\n";
    // Opening the stream creates the empty file that counts as the plugged dongle. It comes last,
    // so the link state already reads "down" when the dongle appears.
    std::ofstream f(driver);
    return f ? 0 : -1;
}
