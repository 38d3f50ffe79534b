// What a pad may read and store: the rule of pad_service.h, in one place. The names come from
// the network, so they are bounded to their field, kept out of "..", and the rule is checked
// both on the name asked for and on where links really lead.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "net/pad/pad_service.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"

namespace {
constexpr const char* DATA_DIR = "/mnt/vod_tolm";
constexpr const char* FOLDER_NAME = "pad/";  // PAD_FOLDER inside the data directory
constexpr int CHARTS = 8;                     // the charts the tablet asks for by number

// The name's components joined by single slashes, "." dropped; false when one is "..".
bool normalize(const std::string& name, std::string& out) {
    out.clear();
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return true;
}

bool starts(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }
bool ends(const std::string& s, const char* suffix) {
    const size_t n = strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// One file directly in the folder (prefix ending in '/'), not hidden.
bool one_file_in(const std::string& name, const char* prefix) {
    if (!starts(name, prefix)) return false;
    const std::string rest = name.substr(strlen(prefix));
    return !rest.empty() && rest.find('/') == std::string::npos && rest[0] != '.';
}

bool pads_own(const std::string& name) { return one_file_in(name, FOLDER_NAME); }

bool tablet_list(const std::string& name) {
    char listed[64];
    for (unsigned char no = 1; palm_file_name(no, listed, sizeof listed); no++)
        if (name == listed) return true;
    for (int i = 0; i < CHARTS; i++)
        if (name == top_string_8[i]) return true;
    if (name == "totaltop.txt" || name == "totaltop_8.txt") return true;
    return name.find('/') == std::string::npos && starts(name, "pad_") && ends(name, ".txt");
}

bool picture(const std::string& name) {
    if (name == "vexo/song_pic.index" || name == "vexo/song_pic.data") return true;
    return one_file_in(name, "vexo/singer/") && ends(name, ".pcx");
}

// The rule on a name relative to the data directory.
bool allowed(const std::string& name, PadUse use) {
    if (use == PadUse::store) return pads_own(name);
    return tablet_list(name) || picture(name) || pads_own(name);
}

// The host path where it really leads, or empty when it cannot be resolved.
std::string resolved(const char* machine_path) {
    char host[PATH_MAX];
    if (plat_map_path(machine_path, host, sizeof host) != 0) return {};
    char real[PATH_MAX];
    if (realpath(host, real) == nullptr) return {};
    return real;
}

// The name of real relative to dir, or empty when it lies elsewhere.
std::string inside(const std::string& real, const std::string& dir) {
    if (real.empty() || dir.empty() || real.size() <= dir.size() + 1) return {};
    if (real.compare(0, dir.size(), dir) != 0 || real[dir.size()] != '/') return {};
    return real.substr(dir.size() + 1);
}

long long size_of(const char* machine_path) {
    struct stat st;
    return plat_stat(machine_path, &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_size : -1;
}
}  // namespace

bool pad_file_path(const char* field, PadUse use, char* out, size_t size) {
    const size_t len = strnlen(field, PAD_NAME_SIZE);
    if (len == 0 || len == PAD_NAME_SIZE) return false;  // no terminator within the field
    std::string name(field, len);
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;  // a newline or other control byte: no file has one
    const std::string dir_prefix = std::string(DATA_DIR) + "/";
    if (name[0] == '/') {
        if (name.compare(0, dir_prefix.size(), dir_prefix) != 0) return false;
        name.erase(0, dir_prefix.size());
    }
    std::string clean;
    if (!normalize(name, clean) || !allowed(clean, use)) return false;
    const std::string machine = dir_prefix + clean;
    if (machine.size() + 1 > size) return false;
    if (use == PadUse::store) plat_mkdir(PAD_FOLDER);

    const std::string dir = resolved(DATA_DIR);
    const std::string real = resolved(machine.c_str());
    if (real.empty()) {
        if (use == PadUse::read) return false;
        // A new file: its folder must really be the pads' folder, and the name no dangling link.
        char host[PATH_MAX];
        struct stat st;
        if (plat_map_path(machine.c_str(), host, sizeof host) != 0 || lstat(host, &st) == 0) return false;
        if (inside(resolved(PAD_FOLDER), dir) + "/" != FOLDER_NAME) return false;
    } else if (!allowed(inside(real, dir), use)) {
        return false;
    }
    snprintf(out, size, "%s", machine.c_str());
    return true;
}

PadFolderUse pad_folder_use() {
    PadFolderUse use;
    if (DIR* d = plat_opendir(PAD_FOLDER)) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;  // a write's temporary, not a pad's file
            const long long n = size_of((std::string(PAD_FOLDER) + "/" + e->d_name).c_str());
            if (n < 0) continue;
            use.files++;
            use.bytes += n;
        }
        closedir(d);
    }
    return use;
}

bool pad_unfinished_name(const char* name) {
    // ".<name>.<slot>.part"
    const size_t n = strlen(name);
    const size_t tail = strlen(".part");
    if (name[0] != '.' || n < 1 + 1 + 2 + tail || strcmp(name + n - tail, ".part") != 0) return false;
    size_t i = n - tail;
    const size_t digits_end = i;
    while (i > 1 && name[i - 1] >= '0' && name[i - 1] <= '9') i--;
    return i < digits_end && i > 2 && name[i - 1] == '.';
}
