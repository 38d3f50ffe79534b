// The Wi-Fi files: the scan and its two lists, the password store, the client configuration and
// the passphrase of the access point.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/setup/wifi_store.h"

namespace {
constexpr const char* kScanFile = "/mnt/wifi/wlan0.txt";
constexpr const char* kListFile = "/mnt/wifi/essidlist.txt";
constexpr const char* kStore = "/mnt/vod_tolm/netpasswd";
constexpr const char* kIndent = "                    ";  // 20 spaces: a cell's inner lines

bool starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// One cell of the scan as the driver printed it.
struct Cell {
    std::string name, encryption = "off", signal;
};

// The scan's cells; names are taken from the first to the last quote of their line, so quotes
// and "Signal level=" inside a name stay in the name.
std::vector<Cell> parse_cells(const std::vector<std::string>& lines) {
    std::vector<Cell> cells;
    for (const std::string& l : lines) {
        size_t at = l.find_first_not_of(' ');
        if (at == std::string::npos) continue;
        std::string body = l.substr(at);
        if (starts(body, "Cell ")) {
            cells.emplace_back();
        } else if (cells.empty()) {
            continue;
        } else if (starts(body, "ESSID:\"") && body.size() >= 8 && body.back() == '"') {
            cells.back().name = body.substr(7, body.size() - 8);
        } else if (starts(body, "Encryption key:")) {
            cells.back().encryption = body.substr(15);
        } else if (starts(body, "Quality=")) {
            size_t s = body.find("Signal level=");
            if (s != std::string::npos) cells.back().signal = body.substr(s + 13);
        }
    }
    return cells;
}

// The cell's encryption and quality lines edited so that each carries its value after
// 'ESSID:"', as the readers of the scan file expect; the ESSID lines stay as printed.
std::string edit_line(const std::string& l) {
    const std::string enc = std::string(kIndent) + "Encryption key:";
    if (starts(l, enc)) return std::string(kIndent) + "ESSID:\"" + l.substr(enc.size());
    size_t at = l.find_first_not_of(' ');
    if (at != std::string::npos && starts(l.substr(at), "Quality=")) {
        size_t s = l.find("Signal level=");
        if (s != std::string::npos) return l.substr(0, s) + "ESSID:\"" + l.substr(s + 13);
    }
    return l;
}

std::vector<std::string> read_lines(const char* path, bool* ok) {
    std::vector<std::string> lines;
    FILE* f = plat_fopen(path, "r");
    *ok = f != nullptr;
    if (f == nullptr) return lines;
    char buf[512];
    std::string cur;
    while (fgets(buf, sizeof buf, f) != nullptr && lines.size() < 100000) {
        cur += buf;
        if (cur.back() != '\n') continue;
        cur.pop_back();
        lines.push_back(cur);
        cur.clear();
    }
    if (!cur.empty()) lines.push_back(cur);
    fclose(f);
    return lines;
}

// Replaces the file with text whole (the old one stays on a failure), readable by the owner only
// when secret; a failure is logged.
bool write_whole(const char* path, const std::string& text, bool secret) {
    if (safe_replace_file(path, text.data(), text.size(), secret ? 0600 : 0644) == SAFE_FILE_OK) return true;
    DPRINTF(1, "%s not written: left as it was", path);
    return false;
}

std::string read_whole(const char* path, bool* ok) {
    std::string text;
    FILE* f = plat_fopen(path, "rb");
    *ok = f != nullptr;
    if (f == nullptr) return text;
    char buf[4096];
    size_t n;
    while (text.size() < (1u << 20) && (n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
}

// The line [b, end of line) of text; e is set past its line feed.
std::string line_at(const std::string& text, size_t b, size_t* e) {
    size_t nl = text.find('\n', b);
    *e = nl == std::string::npos ? text.size() : nl + 1;
    return text.substr(b, (nl == std::string::npos ? text.size() : nl) - b);
}

// A name line of the store holds the name whole: then its end, a NUL or nothing.
bool name_line_is(const std::string& line, const char* essid) {
    size_t n = strlen(essid);
    return n > 0 && line.compare(0, n, essid) == 0 && (line.size() == n || line[n] == '\0');
}

// Offset of the password field of essid's entry, or npos. Entries are two lines.
size_t store_field(const std::string& text, const char* essid) {
    size_t b = 0, e;
    while (b < text.size()) {
        std::string name = line_at(text, b, &e);
        if (e >= text.size()) break;
        if (name_line_is(name, essid)) return e;
        line_at(text, e, &b);
    }
    return std::string::npos;
}
}  // namespace

bool wifi_scan(void) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    exec_command("iwlist wlan0 scan > /mnt/wifi/wlan0.txt");
    bool ok;
    std::vector<std::string> raw = read_lines(kScanFile, &ok);
    if (!ok) {
        DPRINTF(1, "open /mnt/wifi/wlan0.txt fail");
        return false;
    }
    std::string edited, list;
    for (const std::string& l : raw) edited += edit_line(l) + "\n";
    for (const Cell& c : parse_cells(raw)) list += c.name + "\n" + c.encryption + "\n" + c.signal + "\n";
    // A list that could not be written would offer the last scan's networks.
    return write_whole(kScanFile, edited, false) && write_whole(kListFile, list, false);
}

char Check_Passwd_Mode(void) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    bool ok;
    std::vector<std::string> lines = read_lines(kScanFile, &ok);
    if (!ok) {
        DPRINTF(1, "open /mnt/wifi/wlan0.txt fail");
        return security_mode = 0;
    }
    const std::string want = std::string(kIndent) + "ESSID:\"" + essid_buf + "\"";
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i] != want) continue;
        if (i + 4 < lines.size() && starts(lines[i + 4], std::string(kIndent) + "ESSID:\"off")) return security_mode = '0';
        bool extra = i + 6 < lines.size() && starts(lines[i + 6], std::string(kIndent) + "Extra:");
        return security_mode = extra ? '1' : '2';
    }
    return security_mode = 0;
}

bool Check_Islinked(const char* essid) {
    std::lock_guard<std::recursive_mutex> lk(wifi_link_mutex);
    memset(g_net_passwd, 0, sizeof g_net_passwd);
    bool ok;
    std::string text = read_whole(kStore, &ok);
    if (!ok) {
        write_whole(kStore, "", true);
        return false;
    }
    size_t field = store_field(text, essid);
    if (field == std::string::npos) return false;
    // The password runs to its NUL: spaces are bytes of it. A field without a NUL of its own
    // before the 20th byte (an entry rewritten in place by an older program) is padded with
    // spaces, which are not.
    size_t n = 0;
    while (n < 20 && field + n < text.size() && text[field + n] != '\0' && text[field + n] != '\n') n++;
    const bool own_end = n < 19 && field + n < text.size() && text[field + n] == '\0';
    if (!own_end)
        while (n > 0 && text[field + n - 1] == ' ') n--;
    memcpy(g_net_passwd, text.data() + field, n);
    return true;
}

bool wifi_store_password(const char* essid, const char* passwd) {
    bool ok;
    std::string text = read_whole(kStore, &ok);
    std::string field(19, ' ');
    field += '\0';
    size_t n = strnlen(passwd, 20);
    field.replace(0, n, passwd, n);
    // The NUL ends the password, so its own spaces are kept apart from the padding.
    if (n < 20) field[n] = '\0';
    size_t at = store_field(text, essid);
    if (at != std::string::npos) {
        size_t e;
        line_at(text, at, &e);
        text.replace(at, e - at, field + "\n");
    } else {
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += std::string(essid) + '\0' + "\n" + field + "\n";
    }
    return write_whole(kStore, text, true);
}

bool wifi_write_client_config(const char* essid, const char* passwd) {
    bool ok;
    std::string tmpl = read_whole("/mnt/wifi/wpa_supplicant.conf", &ok);
    if (!ok) {
        DPRINTF(1, "open /mnt/wifi/wpa_supplicant.conf fail");
        return false;
    }
    // One pass, so a name holding "Passwd" keeps it.
    std::string out;
    for (size_t i = 0; i < tmpl.size();) {
        if (tmpl.compare(i, 11, "Select_Ssid") == 0) {
            out += essid;
            i += 11;
        } else if (tmpl.compare(i, 6, "Passwd") == 0) {
            out += passwd;
            i += 6;
        } else {
            out += tmpl[i++];
        }
    }
    return write_whole(kClientConfig, out, true);
}

bool wifi_mark_client_config(char mode) {
    bool ok;
    std::string text = read_whole(kClientConfig, &ok);
    if (!ok || text.size() < 2) return false;
    text[0] = '#';
    text[1] = mode;
    return write_whole(kClientConfig, text, true);
}

void Copy_Add_Backslash(char* dest, const char* src) {
    for (; *src; src++) {
        if (strchr("$&*['\\", *src) != nullptr) *dest++ = '\\';
        *dest++ = *src;
    }
}

bool wifi_read_ap_passphrase(char* passphrase, unsigned char* on) {
    FILE* f = plat_fopen("/mnt/wifi/hostapd.conf", "r");
    if (f == nullptr) {
        DPRINTF(1, "open /mnt/wifi/hostapd.conf fail");
        return false;
    }
    char line[64];
    bool found = false;
    for (int n = 0; n < 16 && !found && fgets(line, 63, f) != nullptr; n++) {
        int at = strncmp(line, "wpa_passphrase=", 15) == 0 ? 15 : strncmp(line, "#wpa_passphrase=", 16) == 0 ? 16 : 0;
        if (at == 0) continue;
        memcpy(passphrase, line + at, 8);
        passphrase[8] = '\0';
        if (char* nl = strpbrk(passphrase, "\r\n")) *nl = '\0';
        *on = at == 15;
        found = true;
    }
    fclose(f);
    return found;
}
